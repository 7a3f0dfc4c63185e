#pragma once

#include "store/zip/StagingPlaces.h"

#include <QString>
#include <optional>

namespace sauvnet {

// What a restore under way writes in the program folder, so that the next start can
// finish or undo it: the step, the staging folder, the destination and the folder made
// for it. The files to move are those left in the staging folder, so the journal stays a
// few lines long whatever the dossier holds. It is replaced whole (written aside, synced,
// renamed) and ends with a mark: a journal without it was damaged and is not acted on.
struct StagingJournal {
    enum class Step { Staging, Committing };
    Step step = Step::Staging;
    StagingPlaces places;
    QString firstCreated;

    bool write(const QString& path) const;
};

struct FoundJournal {
    bool present = false;
    std::optional<StagingJournal> journal; // none when present but damaged
};
FoundJournal ReadStagingJournal(const QString& path);

} // namespace sauvnet
