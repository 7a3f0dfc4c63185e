/*
 * Connects the reception form's buttons to the transfer pipeline. actions() wraps receive, view
 * and search as closures over this object, and the form keeps them. receive and view run
 * ReceiveTampon or ViewTampon through RunOnWorker with the form's ports, then store the archive
 * date on the form. search opens ListeTpFrm as a modal dialog over the form.
 */
#include "receive/ReceptionWork.h"

#include "receive/ListeTpFrm.h"
#include "receive/Sauvnet2Frm.h"
#include "receive/ViewTampon.h"
#include "widgets/ProgressFrame.h"

#include <QComboBox>
#include <QLineEdit>

namespace sauvnet {

// Making this object a child of the form ties its lifetime to the form's. The closures from
// actions() capture this.
ReceptionWork::ReceptionWork(Sauvnet2Frm& form) : QObject(&form), m_form(form)
{
    setObjectName(QStringLiteral("ReceptionWork"));
}

ReceptionActions ReceptionWork::actions()
{
    return {[this] { return receive(); }, [this] { view(); }, [this] { search(); }};
}

TamponRequest ReceptionWork::request(bool confirm) const
{
    // The request copies the settings the form holds: the auto-delete flag, the copy mode as a
    // CopyMode, and the text of the dossier panel's type list.
    return {confirm, m_form.EffaceAuto(), static_cast<CopyMode>(m_form.ModeCopy()), m_form.typeTrfCb()->currentText()};
}

bool ReceptionWork::receive()
{
    m_form.progressFrame()->setFirstTitle(QStringLiteral("Reçu :"));
    TamponOutcome outcome;
    RunOnWorker(m_form.ports(),
                [&outcome, wanted = request(true)](const WorkflowPorts& p) { outcome = ReceiveTampon(p, wanted); });
    // The date is written even when the reception failed, so the form's fileDate always comes from
    // the latest attempt.
    m_form.setFileDate(outcome.fileDate);
    return outcome.done;
}

void ReceptionWork::view()
{
    m_form.progressFrame()->setFirstTitle(QStringLiteral("Reçu :"));
    TamponOutcome outcome;
    RunOnWorker(m_form.ports(), [this, &outcome](const WorkflowPorts& p) {
        outcome = ViewTampon(p, [this](const QString& fileDate) {
            // ShowTamponViewer builds and runs a dialog, so the worker hands it to OnWindowThread
            // instead of calling it directly.
            OnWindowThread([&] { ShowTamponViewer(&m_form, m_form.ports(), fileDate); });
        });
    });
    m_form.setFileDate(outcome.fileDate);
}

void ReceptionWork::search()
{
    RunState& state = m_form.state();
    ListeTpFrm list(
        state, m_form.prompter(), m_form.connectivity(),
        [&] {
            m_form.txt(0)->setText(state.DossierNum);
            m_form.txt(1)->setText(state.DossierTitle);
        },
        &m_form);
    // The list opens its own FTP connection, so it is given the same timeouts as the form.
    list.setTimeouts(m_form.timeouts());
    list.exec();
}

} // namespace sauvnet
