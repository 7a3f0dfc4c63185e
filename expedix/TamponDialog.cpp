/*
 * Sets up and runs the file dialog that chooses the Tampon path. It uses Qt's own dialog with
 * French labels and a .dat filter, opens in the current path's folder when that folder exists, and
 * preselects the current file name. AskTamponPath returns the first selected file with native
 * separators, or nothing when the dialog is cancelled or no file is selected.
 */
#include "expedix/TamponDialog.h"

#include "core/Paths.h"
#include "expedix/FieldRules.h"

#include <QDir>
#include <QFileDialog>

namespace sauvnet {

void SetUpTamponDialog(QFileDialog& dialog, const QString& current, QChar separator)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setWindowTitle(QStringLiteral("Sélection du fichier Tampon"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // AnyFile accepts a name that does not exist yet; when a name is typed without an extension,
    // the default suffix adds ".dat".
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("Fichier Tampon Bilvaron (*.dat)"));
    dialog.setDefaultSuffix(QStringLiteral("dat"));
    dialog.setViewMode(QFileDialog::List);
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Sélectionner dans:"));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("OK"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Annuler"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Nom du fichier :"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Type :"));
    if (!current.isEmpty()) {
        const QString folder = FolderPart(current, separator);
        if (QDir(folder).exists())
            dialog.setDirectory(folder);
    }
    // This runs even when the folder is missing; an empty current path, or one without a
    // separator, preselects an empty name.
    dialog.selectFile(FileNamePart(current, separator));
}

std::optional<QString> AskTamponPath(QWidget* owner, const QString& current)
{
    QFileDialog dialog(owner);
    SetUpTamponDialog(dialog, current, Separator(HostStyle()));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

} // namespace sauvnet
