#pragma once

#include "platform/os/LargeBlocks.h"
#include "score/uDiagramme.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class cAccord;
class cCellRecords;
class cEffet_Bend;
class cEffets_Accord;
class cMesurePiste;
class cPartition;
class cSnapshot;
class TFileReader;
class TSaveDialog;
class TFileWriter;

// The score file (.fs4, .fs3, the backup), the bar clipboard file and the automatic backup.

// The format versions this module reads and writes, as the files number them.
constexpr int Version300 = 300;
constexpr int Version400 = 400;
constexpr int Version406 = 406;

// The score-file version in effect for the whole program: every save, open and clipboard transfer sets
// it before the first record is touched, and every record writer and reader consults it.
// Each thread has its own: the automatic backup is written on a thread of its own.
extern thread_local int FileVersion;

// What the version block of a file says: a version number of the table, or one of these.
constexpr int UnknownScoreVersion = 0; // one of our files, of a version this program does not know
constexpr int NotAScoreFile = -1;
// The version of a 31-byte version block (shorter input is no score file).
int VersionOfBlock(std::string_view block);

// Writes the score at 300 or 406 through a temporary file renamed over the target, so a failed write
// leaves the previous file as it was. Before a normal save of the current score the automatic backup is
// written too. A failure is reported with the path and why, as far as the system told, and gives
// false; a backup's is told as the backup writer's are (cBackupWriter).
bool SaveScoreFile(cPartition* score, const std::string& path, int version, bool isBackup);

// Replaces the current score by the file's content, read into a score of its own first. On any failure
// the current score is a new untitled score, the failure is reported with the file's name (a missing
// file) or path (any other failure) and the result is false; the path, title and recent-files entry
// are set only after a successful read. Running out of memory is the exception: the file is refused
// with a message naming it and the current score stays as it was. So is a file whose beats would leave
// too little room to work in, to save the score again and for what the program has promised room to
// (PromisedRoom), told from its records before its beats are made: the command line's open and the File
// menu's take the same room.
bool OpenScoreFile(const std::string& path);

// Where the record of each cell of a grid starts in a score file's bytes, and where the last one ends:
// one more than the grid has cells, megabytes for a large grid, whose small pages would cost its open a
// fault every 4 kB.
using TCellStarts = std::vector<std::size_t, TLargeBlockAllocator<std::size_t>>;

// The score file in memory, without any message: the bytes of a score at the version given, and the
// reading of a whole file into a score freshly reset (with its chord table), giving the message key of
// a refusal or an empty text. After a refusal the score is only fit to be freed, as it is when running
// out of memory throws std::bad_alloc.
// With cellStarts, a file of a format from 3.00 on also gives where in its bytes the record of each
// cell starts, bar by bar and in each bar track by track.
std::string ScoreFileBytes(cPartition& score, int version);
// The bytes of the backup file of a state the undo ring took, at 406, with the score's reserved header
// byte (which the states leave to the score) and its chord table. Reads nothing a later edit or the
// ring changes, and makes and frees no beat: fit for a thread of its own while the program goes on.
// The file records its cells were written from are kept in recordsWritten, for the thread that took the
// state to free them.
std::string BackupFileBytes(const cSnapshot& state, uint8_t reserved, const std::vector<ChordRecord>& chords,
                            std::vector<std::shared_ptr<const cCellRecords>>& recordsWritten);
// With beatsRoom, a file of a format from 3.00 on is asked, once its grid is made and before any beat is,
// whether the memory its beats and notes will take (counted from their records) can be had: when not, the
// reading throws std::bad_alloc at once, as it would once that memory ran out.
using TBeatsRoom = std::function<bool(std::size_t beatsBytes)>;
std::string ReadScoreFile(cPartition& score, std::string_view bytes, std::vector<ChordRecord>& chordTable,
                          TCellStarts* cellStarts = nullptr, const TBeatsRoom& beatsRoom = {});

// Items 2 to 11 of the score file, and the trailing chord table, at the version in effect.
void WriteBody(cPartition& score, TFileWriter& file);
void ReadBody(cPartition& score, TFileReader& file, TCellStarts* cellStarts = nullptr,
              const TBeatsRoom& beatsRoom = {});
// The record of a cell of a track of that many strings in a bar of that length (ticks), at the version
// in effect: the cell comes without beats, each is made as its record is read, after the last. Whatever
// the reading of a file does to a cell is done here, for the cells of a score and the held beats the
// undo ring reads again from a file's bytes alike.
void ReadCell(cMesurePiste& cell, int strings, double barLength, TFileReader& file);
void WriteChordTable(const std::vector<ChordRecord>& chordTable, TFileWriter& file);
void ReadChordTable(TFileReader& file, std::vector<ChordRecord>& chordTable);

// The clipboard file clipboard.tmp of the instance's temporary folder (TempFilesFolder), from and into the
// clipboard score. Reading replaces the clipboard score; anything but a whole, valid file of our header
// leaves it new and empty and gives false.
std::string ClipboardPath();
bool WriteClipboardFile();
bool ReadClipboardFile();
// The clipboard file in memory, and its reading into a clipboard score freshly reset.
std::string ClipboardFileBytes(cPartition& clipboard);
bool ReadClipboardBytes(cPartition& clipboard, std::string_view bytes);

// The backup file backup.tmp of the instance's temporary folder.
std::string BackupPath();
// Writes the score to the backup file here and now, once a backup being written on its thread has
// ended; a failure is told as one of the backup writer's is. False when it was not written.
bool WriteBackup(cPartition* score);

// The name a score never saved is proposed under: its title made fit for a file name, with the
// extension (without its dot); empty without a title.
std::string ProposedFileName(const cPartition& score, const std::string& extension);

// The folder a file chooser opens in: named when it is a folder that exists (the one the command
// names), else the folder of the current score's file when that exists, else where the choosers were
// last used, or the home folder (ChooserStartFolder).
std::string ChooserFolder(const std::string& named = {});

// Runs the save dialog and saves the score in the current format under the chosen name, asking before
// it replaces another file; the score takes the new path and name, or keeps its old ones when nothing
// was saved (false).
bool SaveScoreThroughDialog(cPartition& score, TSaveDialog& dialog);

// Saves the score to its own path in the current format. A score converted from an older file asks
// first, the first time, before replacing a file that already has its new name; false when the user
// declines or the save fails.
bool SaveScoreToItsFile(cPartition& score);

// Before the current score is replaced or closed: asks whether to save it when it holds changes worth
// a question, and saves it on Yes (through the save dialog when it has no file yet). False when the
// caller must abandon its operation: Cancel, a cancelled save dialog or overwrite question, or a failed
// save, after which the score keeps its old path and title.
bool ConfirmSaveChanges();

// ---- Shared by the records of every version ----

constexpr int MaxChordTable = 50;
bool ValidTimeSignature(int numerator, int denominator);
bool ValidDurationCode(int code);
// The dip of the tremolo bar that a value stands for in the files before 4.00.
std::unique_ptr<cEffet_Bend> TremoloDip(int value);
// Before 4.00 harmonics and vibrato were beat-level flags; they become effects of the notes read, the
// strings of a strings byte (string s at bit 7 - s).
void SummaryToNotes(const cEffets_Accord& effects, cAccord& beat, uint8_t strings);

// Adds an existing file to the main window's recent-files list.
void AddToRecentFiles(const std::string& path);
