#include "widgets/WorkerRun.h"

#include "core/Ports.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMutex>
#include <QThread>
#include <array>
#include <memory>
#include <optional>

namespace sauvnet {

namespace {

bool onWindowThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

// The window's view port seen from the worker. Progress comes at the rate of the
// transfer's chunks: only the latest values wait, and one pending update carries them.
class WorkerView : public ViewPort, public std::enable_shared_from_this<WorkerView> {
public:
    explicit WorkerView(ViewPort& window) : m_window(window) {}

    void setStatus(const QString& text) override
    {
        inOrder([this, text] { m_window.setStatus(text); });
    }
    void setCaption(const QString& text) override
    {
        inOrder([this, text] { m_window.setCaption(text); });
    }
    void setBusy(bool busy) override
    {
        inOrder([this, busy] { m_window.setBusy(busy); });
    }
    void setTopmost(bool onTop) override
    {
        inOrder([this, onTop] { m_window.setTopmost(onTop); });
    }
    void setProgressLabel(int index, const QString& text) override
    {
        if (index < 0 || index >= int(kLabels))
            return;
        {
            const QMutexLocker lock(&m_mutex);
            m_labels[size_t(index)] = text;
        }
        schedule();
    }
    void setGauge(int percent) override
    {
        {
            const QMutexLocker lock(&m_mutex);
            m_gauge = percent;
        }
        schedule();
    }
    void yield() override {} // the window's thread is free

    // Shows the progress still waiting; on the window's thread.
    void flush()
    {
        std::array<std::optional<QString>, kLabels> labels;
        std::optional<int> gauge;
        {
            const QMutexLocker lock(&m_mutex);
            labels.swap(m_labels);
            gauge.swap(m_gauge);
            m_scheduled = false;
        }
        for (size_t i = 0; i < kLabels; ++i)
            if (labels[i])
                m_window.setProgressLabel(int(i), *labels[i]);
        if (gauge)
            m_window.setGauge(*gauge);
    }

private:
    static constexpr size_t kLabels = 3;

    // Waiting progress first, so that the window shows the steps in the order they came.
    void inOrder(const std::function<void()>& fn)
    {
        OnWindowThread([this, &fn] {
            flush();
            fn();
        });
    }
    void schedule()
    {
        {
            const QMutexLocker lock(&m_mutex);
            if (m_scheduled)
                return;
            m_scheduled = true;
        }
        // The update may come after the run has ended: it then finds the view gone.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [view = weak_from_this()] {
                if (const auto alive = view.lock())
                    alive->flush();
            },
            Qt::QueuedConnection);
    }

    ViewPort& m_window;
    QMutex m_mutex;
    std::array<std::optional<QString>, kLabels> m_labels;
    std::optional<int> m_gauge;
    bool m_scheduled = false;
};

// The window's message boxes seen from the worker: the worker waits for the answer.
class WorkerPrompter : public Prompter {
public:
    explicit WorkerPrompter(Prompter& window) : m_window(window) {}

    void inform(const QString& text, const QString& title, Icon icon) override
    {
        OnWindowThread([&] { m_window.inform(text, title, icon); });
    }
    bool confirm(const QString& text, const QString& title, bool cancelIsDefault) override
    {
        bool answer = false;
        OnWindowThread([&] { answer = m_window.confirm(text, title, cancelIsDefault); });
        return answer;
    }

private:
    Prompter& m_window;
};

} // namespace

void OnWindowThread(const std::function<void()>& fn)
{
    if (onWindowThread())
        fn();
    else
        QMetaObject::invokeMethod(QCoreApplication::instance(), fn, Qt::BlockingQueuedConnection);
}

void RunOnWorker(const WorkflowPorts& windowPorts, const Workflow& work)
{
    const auto view = std::make_shared<WorkerView>(windowPorts.view);
    WorkerPrompter prompter(windowPorts.prompter);
    const WorkflowPorts ports{
        windowPorts.state,   *view, prompter, windowPorts.net, windowPorts.clock, windowPorts.timeouts,
        windowPorts.progress};
    QThread* worker = QThread::create([&] { work(ports); });
    QEventLoop loop;
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec();
    worker->wait();
    delete worker;
    view->flush();
}

} // namespace sauvnet
