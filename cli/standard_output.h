// Standard output of the commands: a descriptor that came closed stays unusable instead of being
// taken by a file a command opens, and output that is lost (a full disk, a closed descriptor)
// makes the command fail with the reason on standard error instead of passing for success.
#pragma once

// Call first: puts a descriptor no write can use on each closed standard stream.
void GuardStandardStreams();

// Flushes standard output. False when anything written to it was lost; the reason is printed
// to standard error once.
bool FlushStandardOutput();

// The exit status after a command: status, or 1 when standard output could not be flushed or closed.
int FinishStandardOutput(int status);
