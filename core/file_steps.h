#pragma once
// The file steps of a command that writes, removes or puts back the program's files,
// as values. Before it takes the first of them a command hands them to its journal
// (the crash recovery, which keeps them on disk beside the figures the command leaves),
// so that a start after a kill anywhere among them takes the rest: every step may be
// taken twice with the same result.
//
// The version of a file that an undo or a redo needs waits beside it under a hidden name
// of its own (KeptPath), so that it comes back byte for byte, also after a kill; it goes
// when the chance to undo or redo ends. An earlier version of the program set files
// aside under one hidden name each (AsidePath); a start still settles those.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quilvern {

struct FileStep {
    enum class Kind {
        Write,        // the file gets exactly `bytes`, replacing what was there
        SetAside,     // the file is moved to its hidden name; one without write bits stays
        PutBack,      // the file set aside comes back, but never over another file
        Leftover,     // a temporary file a write may leave if killed: removed at the next start
        Move,         // the file or folder kept under `from` takes the path; nothing once it has
        Remove,       // the file goes; one without write bits stays
        Folder,       // the folder is made, allowing at most `allowed`; one already there stays
        EmptyFolder,  // the folder goes if it is empty
    };
    Kind kind;
    std::string path;
    std::string bytes;         // for Write
    unsigned allowed = 07777;  // for Write: the permission bits the file may have at most
    std::string from{};        // for Move

    friend bool operator==(const FileStep&, const FileStep&) = default;
};
using FileSteps = std::vector<FileStep>;

// Where a file set aside waits: ".Quilvern-undo-<name>" beside it.
std::string AsidePath(const std::string& path);

// Which of a command's two versions of a file is kept: the one before it, for an undo,
// or the one after it, for a redo.
enum class KeptSide { BeforeCommand, AfterCommand };
// Where level `level`'s version of a file waits: ".Quilvern-undo-<level>-<name>" or
// ".Quilvern-redo-<level>-<name>" beside it.
std::string KeptPath(const std::string& path, long level, KeptSide side);
// Keeps the file as it is now under `kept` as well: a second name for the same file where
// the file system allows it, a copy otherwise. Returns whether it is kept.
bool KeepVersion(const std::string& path, const std::string& kept);
// Removes the regular file this user owns at exactly this path, and nothing else.
void RemoveOwnFile(const std::string& path);
// The level and the name of what a name that KeptPath gave keeps; none for any other name.
std::optional<std::pair<long, std::string>> KeptOriginal(std::string_view keptName, KeptSide side);
// Removes a version kept for these paths, by its exact name.
void DropKept(const std::string& path, long level, KeptSide side);

// Takes the step as a command does. Write throws Error("Cannot create file %s") or
// Error("Stream write error") naming the file. PutBack returns whether the file is back
// (it is there with the bytes that were set aside), SetAside whether it was moved.
bool TakeStep(const FileStep& step);

class CommandJournal;

// Hands the steps to the journal, if there is one, and then takes them in order,
// running `before` ahead of each. Returns each step's outcome; a failing Write throws
// and ends the command there.
std::vector<bool> TakeAnnounced(CommandJournal* journal, const FileSteps& steps,
                                const std::function<void(const FileStep&)>& before = {});

// Writes a file in a place the user chose (a PDF, a CSV file) safely, as WriteFileSafely
// does; a temporary name the write needs there is announced to the journal first, so
// that one a kill leaves goes at the next start.
void WriteUserFile(const std::string& path, std::string_view bytes, CommandJournal* journal);

// Takes the steps again after a kill, quietly: what fails now is as the command left it.
void RedoSteps(const FileSteps& steps);

// Every version set aside or kept for these paths goes: a new run has no undo.
void DropSetAside(const std::vector<std::string>& paths);
// For a start that has no record of the commands that kept them: of what is set aside
// or kept from before a command for these paths, the oldest comes back where nothing
// took its name; the rest goes.
void PutBackSetAside(const std::vector<std::string>& paths);

// The steps as bytes for the recovery copy, and back; none for bytes that are not such.
std::string EncodeSteps(const FileSteps& steps);
std::optional<FileSteps> DecodeSteps(std::string_view bytes);

// What a command hands its steps to before it takes them.
class CommandJournal {
  public:
    virtual ~CommandJournal() = default;
    // The figures as the command leaves them, with these steps, reach the disk before
    // the first step is taken.
    virtual void Announce(const FileSteps& steps) = 0;
};

}  // namespace quilvern
