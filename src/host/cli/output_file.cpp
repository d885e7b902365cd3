// SPDX-License-Identifier: MIT
// Standard output that keeps the reason of its first failed write.
#include "host/cli/output_file.h"

#include <errno.h>
#include <string.h>
#include <unistd.h>

#include "host/cli/hosted_program.h"

bool OutputFile::WriteBuffered() {
    const char* next = pbase();
    while (error_ == 0 && next < pptr()) {
        const ssize_t written = write(descriptor_, next, pptr() - next);
        if (written >= 0) {
            next += written;
        } else if (errno != EINTR) {
            error_ = errno;
        }
    }
    setp(buffer_, buffer_ + sizeof buffer_);
    return error_ == 0;
}

OutputFile::int_type OutputFile::overflow(int_type character) {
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
    output.flush();
    if (file.error() == 0) return exitCode;
    notes << TheHostedProgram().name << ": cannot write the output: " << strerror(file.error())
          << "\n";
    return kOutputErrorExit;
}
