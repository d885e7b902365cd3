// SPDX-License-Identifier: MIT
// Standard output as the host program writes it: an ostream over a file descriptor that keeps
// the reason of the first write that failed, so that a full disk or a closed descriptor is
// reported rather than lost.
#pragma once

#include <ostream>
#include <streambuf>

// The exit status of a run whose output could not be written (EX_IOERR of sysexits.h).
constexpr int kOutputErrorExit = 74;

class OutputFile : public std::streambuf {
public:
    explicit OutputFile(int descriptor) : descriptor_(descriptor) {
        setp(buffer_, buffer_ + sizeof buffer_);
    }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // The errno of the first write that failed, 0 while every write has gone through. After a
    // failure the rest of the output is dropped.
    int error() const { return error_; }

protected:
    int_type overflow(int_type character) override;
    int sync() override;

private:
    bool WriteBuffered();

    int descriptor_;
    int error_ = 0;
    char buffer_[4096];
};

// Flushes output; when something could not be written, says so on notes ("<program>: cannot
// write the output: <reason>") and returns kOutputErrorExit, otherwise returns exitCode.
int FinishOutput(std::ostream& output, const OutputFile& file, int exitCode, std::ostream& notes);
