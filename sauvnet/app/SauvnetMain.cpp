/*
 * Starts the program. SauvnetMain fills a RunState with the program folder and UTC offset, loads
 * the French Qt texts, then asks StartSauvnet for a main form. StartSauvnet reads the mode from
 * the job file, sets the window title from it, builds that mode's form and lets it load. A form
 * that refuses to load gives null, and the program then ends with 0 without showing a window.
 */
#include "app/SauvnetMain.h"

#include "backup/SauvnetFrm.h"
#include "core/JobFile.h"
#include "core/ProgramDir.h"
#include "core/RunState.h"
#include "core/TimeZone.h"
#include "receive/Sauvnet2Frm.h"
#include "send/Sauvnet1Frm.h"
#include "widgets/FrenchQtTexts.h"
#include "widgets/QtPrompter.h"

#include <QApplication>
#include <QTranslator>

namespace sauvnet {

namespace {
std::unique_ptr<MainFormBase> createMainForm(AppMode mode, RunState& state, Prompter& prompter)
{
    switch (mode) {
    case AppMode::Send: return std::make_unique<Sauvnet1Frm>(state, prompter);
    case AppMode::Receive: return std::make_unique<Sauvnet2Frm>(state, prompter);
    // Backup breaks out to the return below, so the backup form also serves any value the switch
    // does not list.
    case AppMode::Backup: break;
    }
    return std::make_unique<SauvnetFrm>(state, prompter);
}
} // namespace

std::unique_ptr<MainFormBase> StartSauvnet(RunState& state, Prompter& prompter)
{
    const AppMode mode = ModeFromJob(ReadJobMode(state.ProgramDir));
    // The title is set before the form is built and loaded, so the boxes shown when the load
    // refuses already carry it.
    state.AppTitle = MakeAppTitle(mode);
    std::unique_ptr<MainFormBase> form = createMainForm(mode, state, prompter);
    if (!form->load())
        return nullptr;
    return form;
}

int SauvnetMain(QApplication& app)
{
    RunState state;
    state.ProgramDir = ProgramDir();
    state.UtcOffsetHours = CTimeZone().OffsetT();
    QTranslator translator;
    LoadFrenchQtTexts(translator);
    QtPrompter prompter;
    std::unique_ptr<MainFormBase> form = StartSauvnet(state, prompter);
    // Null means the form refused to start: no window is shown and no event loop runs.
    if (!form)
        return 0;
    // The prompter's boxes take the shown form as their owner from here on.
    prompter.setOwner(form.get());
    form->show();
    return app.exec();
}

} // namespace sauvnet
