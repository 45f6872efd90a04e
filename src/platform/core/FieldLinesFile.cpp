#include "platform/core/FieldLinesFile.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

#include "platform/core/ConfigFile.h"
#include "platform/core/FolderLock.h"
#include "platform/core/Log.h"

namespace platform {

namespace {

// Moves a file that could not be read out of the way: it may be huge or not a file at all, so
// it is renamed, not copied. A link moves as the link.
bool moveAside(const std::filesystem::path& file, const std::filesystem::path& kept) {
    if (std::rename(file.c_str(), kept.c_str()) != 0) return errno == ENOENT;
    struct stat st {};
    if (::lstat(kept.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::chmod(kept.c_str(), st.st_mode & S_IRWXU);
    return true;
}

// NAME.broken, else the first of NAME.broken.1, NAME.broken.2, ... that nothing takes: each
// damaged original is kept. Called under the folder's lock, so no program sharing the folder takes
// the name meanwhile.
std::filesystem::path freeBrokenName(const std::filesystem::path& file) {
    auto kept = file;
    kept += ".broken";
    const auto first = kept;
    struct stat st {};
    for (int copy = 1; ::lstat(kept.c_str(), &st) == 0; ++copy) {
        kept = first;
        kept += '.';
        kept += std::to_string(copy);
    }
    return kept;
}

}  // namespace

FieldLinesFile::FieldLinesFile(std::filesystem::path file, AtomicFile writer, std::string_view kind,
                               std::string_view header, std::size_t fields, Writers writers)
    : file_(std::move(file)), writer_(std::move(writer)), kind_(kind), header_(header), fields_(fields),
      writers_(writers) {
    // Every write of the file holds the folder's lock: under it, a temporary beside the file is
    // one a killed program left.
    if (AtomicFile::temporariesBeside(file_).empty()) return;
    const FolderLock lock(file_.parent_path());
    if (!lock.held()) return;
    std::error_code error;
    for (const auto& left : AtomicFile::temporariesBeside(file_)) std::filesystem::remove(left, error);
}

// The log names the file and the line, never what it holds.
std::vector<FieldLines::Row> FieldLinesFile::load() {
    damagedText_.reset();
    unread_ = false;
    auto read = writers_ == Writers::OwnerOnly ? ConfigFile::readTrusted(file_) : ConfigFile::read(file_);
    if (const auto* refusal = std::get_if<ConfigFile::Refusal>(&read)) {
        if (*refusal == ConfigFile::Refusal::Missing) return {};
        log(kind_ + ": " + file_.string() + " " + std::string(ConfigFile::describe(*refusal)) + "; not used");
        unread_ = true;
        return {};
    }
    auto& content = std::get<ConfigFile::Content>(read);
    auto decoded = FieldLines::decode(content.text, header_, fields_);
    for (const auto line : decoded.badLines) {
        log(kind_ + ": " + file_.string() + ":" + std::to_string(line) + " is not readable; skipped");
    }
    if (!decoded.badLines.empty()) damagedText_ = std::move(content.text);
    return std::move(decoded.rows);
}

bool FieldLinesFile::update(const std::function<void(std::vector<FieldLines::Row>&)>& change) {
    const auto folder = file_.parent_path();
    if (!AtomicFile::makeFolders(folder)) return failed("cannot make the folder of " + file_.string());
    const FolderLock lock(folder);
    // The lock has told it, once for all the files of the folder.
    if (lock.busy()) return false;
    if (!lock.held()) return failed("cannot lock the folder of " + file_.string() + "; not written");
    auto rows = load();
    change(rows);
    if (!keepOriginal()) return failed("cannot keep the damaged " + file_.string() + " aside; not written");
    if (!writer_.write(file_, FieldLines::encode(header_, rows), 0600)) return failed("cannot write " + file_.string());
    failureLogged_ = false;
    return true;
}

// A folder that cannot be written fails every change alike: the first failure is logged, the
// rest are not until a change is written again.
bool FieldLinesFile::failed(const std::string& why) {
    if (!failureLogged_) log(kind_ + ": " + why);
    failureLogged_ = true;
    return false;
}

bool FieldLinesFile::keepOriginal() {
    if (!damagedText_ && !unread_) return true;
    const auto kept = freeBrokenName(file_);
    const bool ok = damagedText_ ? writer_.write(kept, *damagedText_, 0600) : moveAside(file_, kept);
    if (!ok) return false;
    log(kind_ + ": the earlier " + file_.string() + " is kept as " + kept.string());
    damagedText_.reset();
    unread_ = false;
    return true;
}

}  // namespace platform
