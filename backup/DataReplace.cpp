#include "DataReplace.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QSet>
#include <filesystem>
#include <map>

#include "BackupRoot.h"
#include "FileNames.h"
#include "ReplaceRecord.h"
#include "RunFolder.h"
#include "SettledDatabase.h"
#include "core/MainModule.h"
#include "platform/shell/DurableFiles.h"
#include "platform/shell/FileInfo.h"
#include "platform/shell/Folders.h"
#include "platform/shell/PathText.h"

namespace fs = std::filesystem;

namespace {

uint64_t sizeOf(const QString& path) {
    std::error_code error;
    const uintmax_t size = fs::file_size(shell::toPath(path), error);
    return error ? 0 : static_cast<uint64_t>(size);
}

uint64_t addSizes(uint64_t a, uint64_t b) {
    return b > UINT64_MAX - a ? UINT64_MAX : a + b;
}

// The file system that holds a path, or would hold it: that of its nearest existing
// folder, a link followed.
dev_t deviceOf(const QString& path) {
    std::error_code error;
    fs::path probe = shell::toPath(path);
    struct stat status {};
    while (::stat(probe.c_str(), &status) != 0 && probe.has_relative_path()) {
        probe = probe.parent_path();
    }
    return status.st_dev;
}

// The bytes a replacement writes on each file system, each counted against that file
// system's own free space.
class SpaceNeeds {
  public:
    void add(const QString& path, uint64_t bytes) {
        Need& need = needs_[deviceOf(path)];
        if (need.path.isEmpty()) {
            need.path = path;
        }
        need.bytes = addSizes(need.bytes, bytes);
    }
    // The bytes needed on the file system of path.
    uint64_t on(const QString& path) const {
        const auto need = needs_.find(deviceOf(path));
        return need == needs_.end() ? 0 : need->second.bytes;
    }
    // A path on the first file system without room for its bytes; "" when all fit.
    QString lacking() const {
        for (const auto& [device, need] : needs_) {
            if (shell::freeSpace(need.path) < need.bytes) {
                return need.path;
            }
        }
        return QString();
    }

  private:
    struct Need {
        QString path;
        uint64_t bytes = 0;
    };
    std::map<dev_t, Need> needs_;
};

// What a replacement takes: the bytes it writes into the data folder and beside the files
// that links point to, the bytes of the automatic copy in the backup root, and the files
// it replaces, by name and by the file that holds the data (the file a link points to, for
// a data file that is one).
struct Plan {
    SpaceNeeds incoming;
    uint64_t kept = 0;
    QStringList names;
    QStringList current;
    std::map<QString, QString> linked;
};

bool makePlan(const std::vector<IncomingFile>& files, const QString& folder,
              const QString& databaseName, Plan& plan) {
    QSet<QString> names;
    for (const IncomingFile& file : files) {
        const QString entry = folder + "/" + file.name;
        if (!shell::isEntryName(file.name) || FileNames::isEngineSideFile(file.name) ||
            names.contains(file.name) || !fs::is_regular_file(shell::entryStatus(file.source))) {
            return false;
        }
        names.insert(file.name);
        // The database comes settled with its journal or log.
        const uint64_t bytes = file.name == databaseName
                                   ? SettledDatabase::SizeWithSideFiles(file.source)
                                   : sizeOf(file.source);
        plan.incoming.add(folder, bytes);
        if (!fs::exists(shell::entryStatus(entry))) {
            continue;
        }
        const QString target = shell::followLink(entry);
        if (fs::is_symlink(shell::entryStatus(entry)) && target == entry) {
            continue;  // a link to nothing: the new file takes its place
        }
        if (!fs::is_regular_file(shell::entryStatus(target))) {
            return false;
        }
        if (target != entry) {
            plan.linked[file.name] = target;
            plan.incoming.add(target, bytes);
        }
        plan.kept = addSizes(plan.kept, file.name == databaseName
                                            ? SettledDatabase::SizeWithSideFiles(target)
                                            : sizeOf(target));
        plan.names << file.name;
        plan.current << target;
    }
    return !files.empty();
}

// Copies each source into the folder under its name; the database with its journal or
// log, settled there, so that no write of it is lost and no interrupted one is taken.
bool copyWithSettledDatabase(const QStringList& sources, const QStringList& names,
                             const QString& databaseName, const QString& folder) {
    QStringList others, otherNames;
    for (qsizetype i = 0; i < sources.size(); ++i) {
        if (names[i] != databaseName) {
            others << sources[i];
            otherNames << names[i];
        } else if (!SettledDatabase::CopySettled(sources[i], folder + "/" + names[i],
                                                 MainModule::DBPassword)) {
            return false;
        }
    }
    return shell::copyIntoFolder(others, otherNames, folder);
}

// The new copy of each data file that is a link goes beside the file it points to, on that
// file's own file system, with a folder to hold the files it replaces.
bool placeLinkedCopies(const Plan& plan, const QString& copies, RunFolder& run,
                       ReplaceRecord& record) {
    for (const auto& [name, target] : plan.linked) {
        const QString incoming = run.notePartFile(target);
        const QString replaced = run.notePartFile(target);
        if (incoming.isEmpty() || replaced.isEmpty() || !shell::makeOwnFolder(incoming) ||
            !shell::copyIntoFolder({copies + "/" + name}, {shell::fileNameOf(target)}, incoming) ||
            !shell::makeOwnFolder(replaced) ||
            !shell::syncFolder(target.left(target.lastIndexOf('/')))) {
            return false;
        }
        record.linked.insert(name, {target, incoming, replaced});
    }
    return true;
}

// The automatic copy is made beside its place in the backup root, on the root's own file
// system. The database's copy is settled there (SettledDatabase); one that cannot be is
// never kept, and no copy is made.
bool makeAutomaticCopy(const Plan& plan, const QString& databaseName, const BackupRoot& backups,
                       const vb::Date& time, RunFolder& run, ReplaceRecord& record) {
    record.autoName = backups.freeName(time, BackupRoot::kAutoSuffix);
    if (record.autoName.isEmpty() || !shell::makeFolder(backups.path())) {
        return false;
    }
    record.autoWork = run.notePartFile(backups.entryPath(record.autoName));
    if (record.autoWork.isEmpty() || !shell::makeOwnFolder(record.autoWork)) {
        return false;
    }
    return copyWithSettledDatabase(plan.current, plan.names, databaseName, record.autoWork) &&
           shell::syncFolder(backups.path());
}

// A backup root that cannot take the automatic copy: no folder this user may write into (a
// read-only mount, another owner's folder, a link to nothing) or one whose file system has
// no room for it beside what the replacement writes there.
bool cannotTakeCopy(const QString& root, const Plan& plan) {
    std::error_code error;
    if (shell::entryExists(root) &&
        (!fs::is_directory(fs::status(shell::toPath(root), error)) ||
         ::access(QFile::encodeName(root).constData(), W_OK | X_OK) != 0)) {
        return true;
    }
    return shell::freeSpace(root) < addSizes(plan.incoming.on(root), plan.kept);
}

}  // namespace

DataReplace::DataReplace(const QString& dataFolder, const QString& databaseName)
    : dataFolder_(dataFolder), databaseName_(databaseName) {}

ReplaceResult DataReplace::run(const std::vector<IncomingFile>& files, const vb::Date& time,
                               const Acceptance& accept) const {
    ReplaceResult result;
    Plan plan;
    if (!makePlan(files, dataFolder_, databaseName_, plan)) {
        return result;
    }
    const BackupRoot backups(dataFolder_);
    if (const QString full = plan.incoming.lacking(); !full.isEmpty()) {
        // Told with the automatic copy when it would go on that file system too.
        result.required = plan.incoming.on(full);
        if (deviceOf(full) == deviceOf(backups.path())) {
            result.required = addSizes(result.required, plan.kept);
        }
        result.outcome = ReplaceResult::NoSpace;
        return result;
    }

    RunFolder run(dataFolder_);
    ReplaceRecord record;
    QStringList sources;
    for (const IncomingFile& file : files) {
        sources << file.source;
        record.names << file.name;
    }
    const QString copies = run.makeFolder("new");
    if (copies.isEmpty() ||
        !copyWithSettledDatabase(sources, record.names, databaseName_, copies)) {
        return result;
    }
    if (accept && !accept(copies)) {
        result.outcome = ReplaceResult::Refused;
        return result;
    }
    const bool rootMade = !shell::entryExists(backups.path());
    const bool keepsCopy =
        !databaseName_.isEmpty() && fs::is_regular_file(shell::entryStatus(
                                        shell::followLink(dataFolder_ + "/" + databaseName_)));
    const bool linkedPlaced = placeLinkedCopies(plan, copies, run, record);
    bool copyMade =
        linkedPlaced &&
        (!keepsCopy || (!cannotTakeCopy(backups.path(), plan) &&
                        makeAutomaticCopy(plan, databaseName_, backups, time, run, record)));
    if (linkedPlaced && !copyMade) {
        if (!record.autoWork.isEmpty()) {
            shell::removeTree(record.autoWork);
        }
        // Only the automatic copy needs the root: the files are replaced without one.
        if (cannotTakeCopy(backups.path(), plan)) {
            if (rootMade) {
                std::error_code error;
                fs::remove(shell::toPath(backups.path()), error);  // only when empty
            }
            record.autoName.clear();
            record.autoWork.clear();
            result.automaticCopyMissing = true;
            copyMade = true;
        }
    }
    // The run folder itself must be on disk before its record.
    const bool recorded = copyMade && shell::syncFolder(run.path()) &&
                          shell::syncFolder(dataFolder_) && record.write(run.path());
    ReplaceRecord::Outcome outcome =
        recorded ? record.settle(dataFolder_, run.path()) : ReplaceRecord::Outcome::Undone;
    if (outcome == ReplaceRecord::Outcome::Stuck) {
        // Taken up again at once, as the next start would, so that the message tells what
        // the data folder holds.
        outcome = record.settle(dataFolder_, run.path());
    }
    switch (outcome) {
        case ReplaceRecord::Outcome::Finished:
            result.outcome = ReplaceResult::Replaced;
            result.safetyBackup = record.autoName;
            return result;
        case ReplaceRecord::Outcome::Undone:
            result.automaticCopyMissing = false;
            if (!record.autoWork.isEmpty()) {
                shell::removeTree(record.autoWork);
            }
            if (rootMade) {
                std::error_code error;
                fs::remove(shell::toPath(backups.path()), error);  // only when empty
            }
            return result;
        case ReplaceRecord::Outcome::Stuck:
            run.keep();
            return result;
    }
    return result;
}
