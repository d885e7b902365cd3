// SPDX-License-Identifier: MIT
// Standard output that keeps the reason of its first failed write.
#include "host/cli/output_file.h"

#include <errno.h>
#include <string.h>

#include "host/cli/hosted_program.h"
#include "host/shared/write_all.h"

bool OutputFile::WriteBuffered() {
    if (error_ == 0) {
        // Cleared first so that a value left by an earlier call is not taken for the reason of
        // this failure.
        errno = 0;
        if (!WriteAll(descriptor_, pbase(), static_cast<size_t>(pptr() - pbase()))) {
            error_ = errno != 0 ? errno : EIO;  // a write that wrote nothing gives no reason
        }
    }
    // The buffer is emptied after a failure as well, which drops its characters and leaves
    // overflow room to work with.
    setp(buffer_, buffer_ + sizeof buffer_);
    return error_ == 0;
}

OutputFile::int_type OutputFile::overflow(int_type character) {
    // Once this succeeds the buffer is empty, so the character that did not fit can be stored
    // without another check.
    if (!WriteBuffered()) return traits_type::eof();
    if (traits_type::eq_int_type(character, traits_type::eof())) {
        return traits_type::not_eof(character);
    }
    *pptr() = traits_type::to_char_type(character);
    pbump(1);
    return character;
}

int OutputFile::sync() { return WriteBuffered() ? 0 : -1; }

int FinishOutput(std::ostream& output, const OutputFile& file, int exitCode, std::ostream& notes) {
    // Up to 4096 characters may still be waiting in the buffer, and their write may be the one
    // that fails, so error() is read only after the flush.
    output.flush();
    if (file.error() == 0) return exitCode;
    notes << TheHostedProgram().name << ": cannot write the output: " << strerror(file.error())
          << "\n";
    return kOutputErrorExit;
}
