// Failures of the application file writer: the message each host error gives, and the
// fixed place of each step that the fatal-error line shows after " at address ".
#pragma once

// The steps of the writer, in the order they run.
enum class FileStep {
  Open,      // opening the existing file for reading and writing (and its mode check)
  Create,    // making the file when there is none
  Lock,      // taking the exclusive lock
  Position,  // finding the write position
  Write,     // writing the record
  Flush,     // handing the record to the disk
  Close,     // closing the file
};

struct FileFailure {
  const char* message;   // "Path not found", "Disk full", ...
  const char* location;  // "0001:00A0", ...
};

// What an append of the record came to; step and err tell what failed.
enum class Appended { Done, Failed, BrokenOff };
struct AppendOutcome {
  Appended result = Appended::Done;
  FileStep step = FileStep::Open;
  int err = 0;  // the errno value
};

// The message for host error `err` (an errno value) in `step`, and the step's place.
FileFailure file_failure(FileStep step, int err);
