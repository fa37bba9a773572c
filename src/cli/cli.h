// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: what the arguments ask for, and the batch modes that
// run without a window (export, conversion of many files, information).
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "commands/file_commands.h"
#include "formats/export.h"
#include "storage/batch_save.h"

enum class CliMode { Window, Export, ExportDir, Info, Help, Version, Usage };

struct CliRequest {
    CliMode mode = CliMode::Window;
    std::vector<std::string> inputs;  // the window takes at most one
    std::string output;               // --export OUT, --export-dir DIR
    std::optional<ExportFormat> format;
    ExportOptions options;
    bool json = false;
    bool fit = false;             // --fit: drawings (obj, dxf) scaled to 400 units
    unsigned jobs = 0;            // --jobs N with --export-dir; 0: one per core
    std::string usageError;       // set for CliMode::Usage
    std::string qtPlatform;       // "-platform NAME" for the window
    bool qtDisplayGiven = false;  // "-display NAME"
};

CliRequest ParseCommandLine(const std::vector<std::string>& args);  // args without the program name

// Exit statuses.
inline constexpr int ExitOk = 0;
inline constexpr int ExitFailed = 1;
inline constexpr int ExitUsage = 2;

// The reader for a file named as input, chosen by its extension; anything
// without a reader of its own is read as a picture file.
PictureReader ReaderFor(const std::string& path);
// One more input kind: files ending in "." + ext (any case) are read with
// `read`, in the window and in every batch mode.
void AddInputKind(const std::string& ext, PictureReader read);

// A name as text output shows it: as it is, or, when it holds control
// bytes or bytes that are not UTF-8, quoted as a shell reads it back
// ('a'$'\n''b'), the way ls --quoting-style=shell-escape shows it.
std::string ShownName(const std::string& name);
// A JSON string of valid UTF-8: control characters escaped, and each byte
// that is not UTF-8 as the lone surrogate \udcXX (as Python's
// surrogateescape reads it back to the same byte).
std::string JsonString(const std::string& s);

// The one-line description of a failed file, as printed on stderr.
std::string ReadFailure(const std::string& path, const std::string& error);
std::string WriteFailure(const std::string& path, const std::string& error);

// Reads `in` and writes its export to `out`: "" or the line for stderr.
// `notice`, when given, gets the line about a solid that does not close
// (or stays empty).
std::string ConvertFile(const std::string& in, const std::string& out, ExportFormat format,
                        const ExportOptions& options, std::string* notice = nullptr);

// "ploskvar: OUT: The solid is not closed: N open edges" (in Slovenian for
// a Slovenian locale) when the export holds faces that do not close a
// solid; "" otherwise.
std::string OpenSolidNotice(const TSlika& pic, ExportFormat format, const ExportOptions& options,
                            const std::string& out);

// --export-dir: every input converted on `request.jobs` threads and saved
// in groups (batchsave); failure lines on `err` in input order. Returns the
// exit status.
int ConvertMany(const CliRequest& request, std::FILE* err, const batchsave::Options& save = {});
// The allocator setting ConvertMany runs with: freed buffers are kept for
// the next file instead of going back to the kernel.
void KeepBatchBuffers();
// The cores this process may run on.
unsigned CoreCount();

// The --info line and JSON object of one picture.
std::string InfoLine(const std::string& path, const TSlika& pic);
std::string InfoJson(const std::string& path, const TSlika& pic);

std::string HelpText();
std::string VersionText();

// Runs a batch mode (not Window) and returns the exit status, on a
// QCoreApplication of its own: no display and no platform plugin.
int RunCommandLine(const CliRequest& request);

inline constexpr const char* NoDisplayText = "ploskvar: no display; set DISPLAY or use --export";
// True when a window can be shown: the display server the Qt platform
// needs is named, or the platform needs none (offscreen, minimal, ...).
bool HasDisplay(const CliRequest& request);
