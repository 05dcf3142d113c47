#pragma once

class cPartition;

// Writes the score to the backup file tmp/backup.tmp under the program folder; a failure is
// swallowed. The score file is not built yet: nothing is written.
inline void WriteBackup(cPartition* /*score*/) {}
