#include "tools/render/render_options.h"

#include <cstdlib>

namespace {

// A whole decimal number from `low` to `high`.
bool ParseNumber(const std::string& text, int64_t low, int64_t high, int64_t& value) {
  // Nine digits reach at most 999999999, so strtoll cannot overflow and the callers' casts to 32
  // bits lose nothing. Since only digits pass, a sign or a space is refused, while "007" reads as
  // 7.
  if (text.empty() || text.size() > 9) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  value = std::strtoll(text.c_str(), nullptr, 10);
  return value >= low && value <= high;
}

// Leaves `on` untouched for any other text, and is case-sensitive: "On" is refused.
bool ParseSwitch(const std::string& text, bool& on) {
  if (text == "on") {
    on = true;
    return true;
  }
  if (text == "off") {
    on = false;
    return true;
  }
  return false;
}

}  // namespace

bool ParseRenderOptions(const std::vector<std::string>& arguments, RenderOptions& options,
                        std::string& error) {
  // A pass of its own, so that help wins over errors elsewhere in the line. It looks at values
  // too: "--module --help" shows the usage.
  for (const std::string& a : arguments) {
    if (a == "--help" || a == "-h") {
      options.help = true;
      return true;
    }
  }
  std::vector<std::string> files;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    // The flags without a value must be matched before the general "--" branch, which would take
    // the next argument as theirs.
    if (a == "--test-signal") {
      options.testSignal = true;
      continue;
    }
    if (a == "--quiet") {
      options.quiet = true;
      continue;
    }
    // A bare "--" and names with a single dash do not match here and count as file names.
    if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
      if (i + 1 >= arguments.size()) {
        error = a + " needs a value";
        return false;
      }
      // Takes the next argument whatever it looks like and moves i past it, so a value is never
      // read again as an option or a file.
      const std::string& v = arguments[++i];
      int64_t n = 0;
      bool on = false;
      // Each test joins the name with a valid value, so a known option with a bad value falls
      // through the chain. "--type 5" fails its range test and ends in the branch that lists the
      // names alone, which blames the value and not the option. A repeated option keeps its last
      // value.
      if (a == "--filter" && ParseSwitch(v, on)) {
        // Storing false still sets the optional, so "--filter off" differs from leaving the option
        // out.
        options.filterStage = on;
      } else if (a == "--upmix" && ParseSwitch(v, on)) {
        options.upmix = on;
      } else if (a == "--type" && ParseNumber(v, 0, 2, n)) {
        options.type = uint32_t(n);
      } else if (a == "--variant" && ParseNumber(v, 0, 3, n)) {
        options.variant = uint32_t(n);
      } else if (a == "--filter-table" && ParseNumber(v, 0, 4, n)) {
        options.filterTable = uint32_t(n);
      } else if (a == "--buffer" && ParseNumber(v, MinBufferFrames, MaxBufferFrames, n)) {
        options.bufferFrames = int32_t(n);
      } else if (a == "--format" && (v == "float" || v == "16" || v == "24")) {
        options.format = v == "float" ? SampleFormat::Float : v == "16" ? SampleFormat::Pcm16 : SampleFormat::Pcm24;
      } else if (a == "--module") {
        options.module = v;
      } else if (a == "--filter" || a == "--upmix" || a == "--type" || a == "--variant" ||
                 a == "--filter-table" || a == "--buffer" || a == "--format") {
        error = "'" + v + "' is not a value of " + a + " (see --help)";
        return false;
      } else {
        error = "unknown option " + a + " (see --help)";
        return false;
      }
      continue;
    }
    files.push_back(a);
  }
  const size_t expected = options.testSignal ? 1 : 2;
  if (files.size() != expected) {
    error = options.testSignal ? "--test-signal takes one file name, the output"
                               : "give an input and an output file (see --help)";
    return false;
  }
  options.input = options.testSignal ? std::string() : files[0];
  // With the test signal the single name is the output; otherwise the count check has made the
  // last name the second one.
  options.output = files.back();
  return true;
}

std::string RenderUsage(const std::string& program) {
  return "Usage: " + program + " [options] INPUT OUTPUT\n"
         "       " + program + " [options] --test-signal OUTPUT\n"
         "\n"
         "Renders a stereo, 5.1 or 7.1 sound file to a stereo WAV file of virtual\n"
         "surround through the KzOrvoSurr effect module, driving the effect as an\n"
         "audio host does: buffer by buffer, with scratch buffers and rising time\n"
         "stamps. INPUT is any file libsndfile reads (WAV, FLAC, Ogg, ...) with 2, 6\n"
         "or 8 channels in wave order (front left, front right, centre, LFE, back\n"
         "left, back right, side left, side right) at 44100 or 48000 Hz; integer\n"
         "samples are converted to float. OUTPUT has the input's rate and is as\n"
         "long as the input plus the effect's latency, which the summary states.\n"
         "OUTPUT is written under a temporary name beside it and takes its place\n"
         "only once the whole render has succeeded, so a failure, or a stop by\n"
         "Ctrl-C, SIGTERM or SIGHUP, leaves an existing OUTPUT as it was and no\n"
         "temporary file; it may not be INPUT, by whatever path. Where no temporary\n"
         "file can be made beside an OUTPUT that may be written because its folder\n"
         "takes no new file or its name has no room for the suffix, OUTPUT is\n"
         "written in place, and a failure or a stop then leaves it partly written;\n"
         "for another reason, such as a full disk, the render fails and OUTPUT is\n"
         "kept. An OUTPUT that is not a file, such as /dev/null, is written\n"
         "directly; a pipe or a terminal is refused (a FIFO at once, with a reader\n"
         "or without), as a WAV file is completed at its start and needs a seekable\n"
         "file.\n"
         "\n"
         "Options:\n"
         "  --test-signal          render a generated 5.1 test signal instead of a file:\n"
         "                         a voice-like sound that goes round the five main\n"
         "                         loudspeakers, 12 s at 48000 Hz\n"
         "  --filter on|off        the stereo filter stage after the virtualizer (off)\n"
         "  --type 0-2             the virtualizer type (1)\n"
         "  --variant 0-3          the head-response variant (3)\n"
         "  --filter-table 0-4     the stereo filter table of the filter stage (0)\n"
         "  --upmix on|off         render stereo input through the six-channel lane;\n"
         "                         the effect cross-fades to it over its first buffers\n"
         "                         (off)\n"
         "  --buffer N             frames per call, " + std::to_string(MinBufferFrames) + " to " +
         std::to_string(MaxBufferFrames) + " (512: no latency without the\n"
         "                         filter stage; other sizes add 511 frames)\n"
         "  --format float|16|24   output samples: 32-bit float, or 16- or 24-bit\n"
         "                         integers, clipped (float)\n"
         "  --module PATH          the effect module to load (the one beside this\n"
         "                         program or in its library directory)\n"
         "  --quiet                no progress line\n"
         "  --help                 this text\n"
         "\n"
         "Exit status:\n"
         "  0  rendered\n"
         "  1  failed, with a message; OUTPUT, if it existed, is as it was, unless it\n"
         "     was written in place\n"
         "  2  the command line cannot run\n"
         "  3  the input is truncated (a WAV file holding less data than its header\n"
         "     declares, an Ogg stream without its last page): OUTPUT is the render\n"
         "     of the frames it holds, and a warning gives the frames declared and\n"
         "     the frames read\n"
         "\n"
         "A render stopped by a signal ends by it (a shell reports 128 plus its\n"
         "number, 130 for Ctrl-C), with OUTPUT as after a failure.\n";
}
