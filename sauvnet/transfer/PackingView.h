#pragma once

#include "core/Ports.h"
#include "store/zip/ZipArchive.h"

#include <QList>
#include <functional>

namespace sauvnet {

class ArchivePacking;

// The window of a send whose connection and upload start while the dossier is still being
// packed: it goes on showing the compression, as when the steps came one after the other,
// and holds the texts of the steps that already run until the packing is over; then it
// shows them in their order, and everything else straight away. When the packing fails,
// the held texts are dropped: the packing's own failure tells what happened.
class PackingView : public ViewPort {
public:
    PackingView(ViewPort& view, ArchivePacking& packing);

    void setStatus(const QString& text) override;
    void setProgressLabel(int index, const QString& text) override;
    void setCaption(const QString& text) override;
    void setGauge(int percent) override;
    void setBusy(bool busy) override;
    void setTopmost(bool onTop) override;
    // Also shows the compression's progress, and the held texts once it is packed.
    void yield() override;

    bool holding() const { return m_holding; }
    // What a step shows: its order among the statuses and boxes is kept; between two of
    // them only the last value of a label, the gauge or the caption, so that a transfer's
    // many repaints are not all held.
    static constexpr int kInOrder = -1;
    void hold(int slot, std::function<void()> call);
    // Shows what was held, then lets everything through.
    void release();
    // Forgets what was held, and lets everything through.
    void drop();

private:
    ViewPort& m_view;
    ArchivePacking& m_packing;
    ZipProgress m_compression;
    int m_shownPercent = -1;
    bool m_holding = true;
    struct Held {
        int slot;
        std::function<void()> call;
    };
    QList<Held> m_held;
};

// The boxes of those steps, held with their texts. A question cannot wait: it waits for
// the packing to end, and asks once the held texts are shown.
class PackingPrompter : public Prompter {
public:
    PackingPrompter(Prompter& prompter, PackingView& view, ArchivePacking& packing)
        : m_prompter(prompter), m_view(view), m_packing(packing)
    {
    }
    void inform(const QString& text, const QString& title, Icon icon) override;
    bool confirm(const QString& text, const QString& title, bool cancelIsDefault) override;

private:
    Prompter& m_prompter;
    PackingView& m_view;
    ArchivePacking& m_packing;
};

} // namespace sauvnet
