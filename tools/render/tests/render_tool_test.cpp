// The render tool: its command line, the channel order it reads, the test
// signal, and the tool itself run on sound files it is given, with the
// module loaded as a host loads it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tools/render/effect_module.h"
#include "tools/render/render_options.h"
#include "tools/render/sound_file.h"
#include "tools/render/stream_renderer.h"
#include "tools/render/test_signal.h"

namespace {

namespace fs = std::filesystem;

// One full command line checks that each value lands in its field; the table after it holds
// command lines that must fail with a message.
TEST(RenderOptions, ParsesEveryOptionAndRefusesWhatCannotRun) {
  RenderOptions o;
  std::string error;
  ASSERT_TRUE(ParseRenderOptions({"--filter", "on", "--type", "2", "--variant", "0", "--filter-table", "4",
                                  "--upmix", "off", "--buffer", "480", "--format", "24", "--module", "m.so",
                                  "--quiet", "in.flac", "out.wav"},
                                 o, error))
      << error;
  EXPECT_EQ(o.input, "in.flac");
  EXPECT_EQ(o.output, "out.wav");
  // Comparing an optional with a plain value fails when it is empty, so these checks cover both
  // that the option was recorded and what it holds. That matters most for `--upmix off`, where
  // false must differ from not given.
  EXPECT_EQ(o.filterStage, true);
  EXPECT_EQ(o.type, 2u);
  EXPECT_EQ(o.variant, 0u);
  EXPECT_EQ(o.filterTable, 4u);
  EXPECT_EQ(o.upmix, false);
  EXPECT_EQ(o.bufferFrames, 480);
  EXPECT_EQ(o.format, SampleFormat::Pcm24);
  EXPECT_EQ(o.module, "m.so");
  EXPECT_TRUE(o.quiet);

  // Wrong numbers of paths, values just past a limit, an option without its value and an unknown
  // option. "1e3" must be refused as a whole, not read as 1.
  const std::vector<std::vector<std::string>> refused = {
      {}, {"in.wav"}, {"a", "b", "c"}, {"--test-signal"}, {"--test-signal", "a", "b"},
      {"--type", "3", "a", "b"}, {"--variant", "-1", "a", "b"}, {"--filter-table", "5", "a", "b"},
      {"--buffer", "63", "a", "b"}, {"--buffer", "16385", "a", "b"}, {"--buffer", "1e3", "a", "b"},
      {"--format", "8", "a", "b"}, {"--filter", "yes", "a", "b"}, {"--upmix"}, {"--bogus", "1", "a", "b"}};
  for (const auto& arguments : refused) {
    RenderOptions r;
    // Cleared for each case, so that a message left by the one before cannot satisfy the check
    // below.
    error.clear();
    EXPECT_FALSE(ParseRenderOptions(arguments, r, error));
    EXPECT_FALSE(error.empty());
  }
  // Asking for help succeeds even after a buffer size that is smaller than the refused 63.
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--help"}, {"--buffer", "7", "-h"}}) {
    RenderOptions help;
    EXPECT_TRUE(ParseRenderOptions(arguments, help, error));
    EXPECT_TRUE(help.help);
  }
}

// Entry w of the result is the file channel that holds wave channel w, not the reverse. The Vorbis
// case tells the two apart: its low-frequency channel is last in the file, so entry 3 is 5, while
// the reverse map would have 4 there.
TEST(SoundFiles, ChannelMapsGiveWaveOrder) {
  using V = std::vector<int32_t>;
  EXPECT_EQ(WaveOrder({SF_CHANNEL_MAP_LEFT, SF_CHANNEL_MAP_RIGHT}), (V{0, 1}));
  EXPECT_EQ(WaveOrder({SF_CHANNEL_MAP_RIGHT, SF_CHANNEL_MAP_LEFT}), (V{1, 0}));
  // The order of 5.1 in Vorbis streams.
  EXPECT_EQ(WaveOrder({SF_CHANNEL_MAP_FRONT_LEFT, SF_CHANNEL_MAP_FRONT_CENTER, SF_CHANNEL_MAP_FRONT_RIGHT,
                       SF_CHANNEL_MAP_REAR_LEFT, SF_CHANNEL_MAP_REAR_RIGHT, SF_CHANNEL_MAP_LFE}),
            (V{0, 2, 1, 5, 3, 4}));
  // 5.1 with its surround pair named as sides.
  EXPECT_EQ(WaveOrder({SF_CHANNEL_MAP_FRONT_LEFT, SF_CHANNEL_MAP_FRONT_RIGHT, SF_CHANNEL_MAP_FRONT_CENTER,
                       SF_CHANNEL_MAP_LFE, SF_CHANNEL_MAP_SIDE_LEFT, SF_CHANNEL_MAP_SIDE_RIGHT}),
            (V{0, 1, 2, 3, 4, 5}));
  // Back and side pairs are both present here, so they need separate places. The sides are stored
  // right before left, which makes entry 6 point to file channel 7 and entry 7 to file channel 6.
  EXPECT_EQ(WaveOrder({SF_CHANNEL_MAP_FRONT_LEFT, SF_CHANNEL_MAP_FRONT_RIGHT, SF_CHANNEL_MAP_FRONT_CENTER,
                       SF_CHANNEL_MAP_LFE, SF_CHANNEL_MAP_REAR_LEFT, SF_CHANNEL_MAP_REAR_RIGHT,
                       SF_CHANNEL_MAP_SIDE_RIGHT, SF_CHANNEL_MAP_SIDE_LEFT}),
            (V{0, 1, 2, 3, 4, 5, 7, 6}));
  // Unknown, missing or repeated positions: the file's own order.
  EXPECT_EQ(WaveOrder({-1, -1}), (V{0, 1}));
  // With left named twice, no channel is known to be the right one, so the map is dropped.
  EXPECT_EQ(WaveOrder({SF_CHANNEL_MAP_LEFT, SF_CHANNEL_MAP_LEFT}), (V{0, 1}));
  // One position without a wave channel is enough to give up the whole map, though the other five
  // are known.
  EXPECT_EQ(WaveOrder({SF_CHANNEL_MAP_FRONT_LEFT, SF_CHANNEL_MAP_FRONT_RIGHT, SF_CHANNEL_MAP_FRONT_CENTER,
                       SF_CHANNEL_MAP_LFE, SF_CHANNEL_MAP_AMBISONIC_B_W, SF_CHANNEL_MAP_REAR_RIGHT}),
            (V{0, 1, 2, 3, 4, 5}));
}

// The sound goes round the five loudspeakers once, centre, front right,
// back right, back left, front left, each loudest at its own azimuth.
TEST(TestSignal, GoesRoundTheFiveLoudspeakersOnce) {
  TestSignal signal;
  ASSERT_EQ(signal.Channels(), 6);
  ASSERT_EQ(signal.Rate(), 48000);
  ASSERT_EQ(signal.Frames(), 12 * 48000);
  const int32_t channels[] = {2, 1, 5, 4, 0};
  const double azimuths[] = {0, 30, 110, 250, 330};
  for (int32_t s = 0; s < 5; ++s) {
    // Frame at which the sound reaches the loudspeaker: 30 degrees is 30 / 360 of 576000, or
    // 48000. Truncation may land one frame early, which changes the gain far less than the
    // tolerance.
    const int64_t at = static_cast<int64_t>(azimuths[s] / 360.0 * double(signal.Frames()));
    float gains[6];
    signal.SpeakerGains(at, gains);
    EXPECT_NEAR(gains[channels[s]], 1.0f, 1e-4f) << s;
    // The two active gains are a cosine and a sine of the same angle, so their squares add up to
    // 1.
    double power = 0.0;
    for (float g : gains) power += double(g) * g;
    EXPECT_NEAR(power, 1.0, 1e-5);
    EXPECT_EQ(gains[3], 0.0f);
  }
  std::vector<std::vector<float>> data(6, std::vector<float>(size_t(signal.Frames())));
  std::vector<float*> pointers;
  for (auto& c : data) pointers.push_back(c.data());
  int32_t read = 0;
  std::string error;
  // The whole turn is read in one call. SpeakerGains above does not move the read position, so
  // this starts at frame 0.
  ASSERT_TRUE(signal.Read(pointers.data(), int32_t(signal.Frames()), read, error));
  EXPECT_EQ(read, signal.Frames());
  float peak = 0.0f;
  for (const auto& c : data) {
    for (float x : c) peak = std::max(peak, std::fabs(x));
  }
  // The voice is scaled to 0.5 by its peak before the syllable level is applied, and neither level
  // nor gain exceeds 1. The real peak may therefore be lower, and the second bound catches a
  // signal that is far too quiet.
  EXPECT_LE(peak, 0.5f);
  EXPECT_GT(peak, 0.3f);
  EXPECT_EQ(data[3], std::vector<float>(data[3].size(), 0.0f));
}

// A scratch directory per test.
class RenderTool : public ::testing::Test {
 protected:
  // The process id and the test's name keep tests that run at the same time out of each other's
  // files.
  void SetUp() override {
    directory = fs::temp_directory_path() /
                ("kzorvosurr-render-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(directory);
  }
  void TearDown() override { fs::remove_all(directory); }

  std::string Path(const std::string& name) const { return (directory / name).string(); }

  // A file of noise with `channels` channels.
  std::string Write(const std::string& name, int32_t channels, int32_t rate, int64_t frames,
                    int format = SF_FORMAT_WAV | SF_FORMAT_FLOAT) {
    SF_INFO info = {};
    info.channels = channels;
    info.samplerate = rate;
    info.format = format;
    SNDFILE* file = sf_open(Path(name).c_str(), SFM_WRITE, &info);
    // EXPECT is used because the ASSERT macros need a function that returns void.
    EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
    // The seed depends on the file's shape alone, so each run writes the same noise: 10007 frames
    // of 2 channels use seed 10009.
    std::mt19937 random(uint32_t(frames + channels));
    std::uniform_real_distribution<float> sample(-0.5f, 0.5f);
    std::vector<float> interleaved(size_t(frames) * size_t(channels));
    for (float& x : interleaved) x = sample(random);
    sf_writef_float(file, interleaved.data(), frames);
    sf_close(file);
    return Path(name);
  }

  struct Run {
    int status;
    std::string output;
  };
  // A shell command run in the scratch directory; its standard output and
  // error together.
  Run Shell(const std::string& line) {
    const std::string command = "cd '" + directory.string() + "' && { " + line + "; } 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    Run run{-1, {}};
    char chunk[512];
    while (size_t got = std::fread(chunk, 1, sizeof chunk, pipe)) run.output.append(chunk, got);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
  }
  // The tool with `arguments`, which may redirect its standard output.
  Run Tool(const std::string& arguments) { return Shell(tool + " " + arguments); }

  // Channels, rate, frames and format of a written file, and its samples.
  struct Read {
    SF_INFO info = {};
    std::vector<float> samples;
  };
  Read ReadFile(const std::string& path) {
    Read r;
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &r.info);
    EXPECT_NE(file, nullptr) << path;
    if (file == nullptr) return r;
    // Read to the end: a stream cut short states no length.
    std::vector<float> chunk(4096 * size_t(r.info.channels));
    sf_count_t frames = 0;
    while (sf_count_t got = sf_readf_float(file, chunk.data(), 4096)) {
      r.samples.insert(r.samples.end(), chunk.begin(), chunk.begin() + got * r.info.channels);
      frames += got;
    }
    r.info.frames = frames;
    sf_close(file);
    return r;
  }

  static std::string Bytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }

  // The names in the scratch directory, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(directory)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  // The tool as started by a user other than root, to whom folder
  // permissions apply: copies of it and of the module that such a user may
  // run wherever the build is.
  std::string ToolOfAnotherUser() {
    const fs::path copies = directory / "tool";
    fs::create_directory(copies);
    fs::copy_file(KZORVOSURR_RENDER_TOOL, copies / "kzorvosurr-render");
    fs::copy_file(KZORVOSURR_MODULE_FILE, copies / "libkzorvosurr.so");
    return "setpriv --reuid=65534 --regid=65534 --clear-groups " + (copies / "kzorvosurr-render").string() +
           " --module " + (copies / "libkzorvosurr.so").string();
  }

  fs::path directory;
  std::string tool = KZORVOSURR_RENDER_TOOL;  // with what runs it
};

// The tool with `arguments`, started as a shell starts a command, with the
// signals that stop it at their default action, or as nohup starts it, with
// `ignored` ignored; its standard output discarded.
pid_t StartTool(const std::vector<std::string>& arguments, int ignored) {
  std::vector<std::string> words = {KZORVOSURR_RENDER_TOOL};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) ::signal(s, s == ignored ? SIG_IGN : SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  const int null = ::open("/dev/null", O_WRONLY);
  ::dup2(null, 1);
  ::execv(argv[0], argv.data());
  ::_exit(127);
}

constexpr std::chrono::seconds kPatience(30);

// The writing end of a FIFO once a reader has opened it; -1 after
// kPatience.
int OpenOnceRead(const std::string& fifo) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < deadline) {
    const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) {
      ::fcntl(fd, F_SETFL, 0);
      return fd;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return -1;
}

bool WriteAll(int fd, const std::string& bytes) {
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote <= 0) return false;
    done += size_t(wrote);
  }
  return true;
}

TEST_F(RenderTool, WritesStereoOfTheInputsLengthPlusTheStatedLatency) {
  struct Case {
    int32_t channels, rate, format;
    const char* options;
    int32_t latency;
    int outputFormat;
  };
  // The latencies follow from the buffer size: 1000 is no multiple of 512, so 511; 480 with the
  // filter on adds 511 and 767; 1536 is a multiple of both 512 and 768, so 0. The filter case
  // without `--buffer` expects 767, as the default of 512 frames suits the virtualizer's block but
  // not the filter's.
  const Case cases[] = {
      {2, 48000, SF_FORMAT_WAV | SF_FORMAT_FLOAT, "", 0, SF_FORMAT_FLOAT},
      {2, 48000, SF_FORMAT_WAV | SF_FORMAT_PCM_16, "--buffer 480 --format 16", 511, SF_FORMAT_PCM_16},
      {6, 44100, SF_FORMAT_FLAC | SF_FORMAT_PCM_24, "--format 24 --type 0 --variant 1", 0, SF_FORMAT_PCM_24},
      {8, 44100, SF_FORMAT_WAV | SF_FORMAT_PCM_24, "--buffer 1000 --filter-table 3", 511, SF_FORMAT_FLOAT},
      {2, 44100, SF_FORMAT_OGG | SF_FORMAT_VORBIS, "--upmix on", 0, SF_FORMAT_FLOAT},
      {6, 48000, SF_FORMAT_WAV | SF_FORMAT_FLOAT, "--filter on --filter-table 2", 767, SF_FORMAT_FLOAT},
      {2, 44100, SF_FORMAT_WAV | SF_FORMAT_FLOAT, "--filter on --buffer 480", 1278, SF_FORMAT_FLOAT},
      {8, 48000, SF_FORMAT_WAV | SF_FORMAT_FLOAT, "--filter on --filter-table 0 --buffer 1536", 0, SF_FORMAT_FLOAT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    // 10007 is no multiple of the buffer sizes used, so each case ends on a partly filled buffer.
    // The name has no extension because the format changes from case to case.
    const std::string in = Write("in", c.channels, c.rate, 10007, c.format);
    const Run run = Tool(std::string(c.options) + " " + in + " " + Path("out.wav"));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find(std::to_string(c.latency) + " frames of latency"), std::string::npos) << run.output;
    const Read out = ReadFile(Path("out.wav"));
    EXPECT_EQ(out.info.channels, 2);
    EXPECT_EQ(out.info.samplerate, c.rate);
    EXPECT_EQ(out.info.frames, 10007 + c.latency);
    EXPECT_EQ(out.info.format, SF_FORMAT_WAV | c.outputFormat);
    // A file of the right length could still be silent; the peak shows that sound came through.
    float peak = 0.0f;
    for (float x : out.samples) peak = std::max(peak, std::fabs(x));
    EXPECT_GT(peak, 0.01f);
  }
}

// The latency stated is the latency there is: 480-frame buffers give the
// output of 512-frame buffers 511 frames later, bit for bit.
TEST_F(RenderTool, StatedLatencyIsTheDelayOfTheOutput) {
  // Both runs write the default float samples, so no rounding to integers can hide or cause a
  // difference.
  const std::string in = Write("in.wav", 6, 48000, 20000);
  ASSERT_EQ(Tool(in + " " + Path("direct.wav")).status, 0);
  ASSERT_EQ(Tool("--buffer 480 " + in + " " + Path("queued.wav")).status, 0);
  const Read direct = ReadFile(Path("direct.wav")), queued = ReadFile(Path("queued.wav"));
  // This must hold before the comparison below, which walks the whole direct file and relies on
  // the queued one being 511 frames longer.
  ASSERT_EQ(queued.info.frames, direct.info.frames + 511);
  // Samples are interleaved stereo, so 511 frames of delay are 1022 values.
  for (int64_t i = 0; i < 2 * 511; ++i) ASSERT_EQ(queued.samples[size_t(i)], 0.0f) << i;
  EXPECT_TRUE(std::equal(direct.samples.begin(), direct.samples.end(), queued.samples.begin() + 2 * 511));
  EXPECT_EQ(StatedLatency(512, false), 0);
  EXPECT_EQ(StatedLatency(480, false), 511);
  EXPECT_EQ(StatedLatency(480, true), 1278);
  EXPECT_EQ(StatedLatency(1536, true), 0);
  // 512 is a whole virtualizer block but not a whole filter block, so the filter's share stands
  // alone.
  EXPECT_EQ(StatedLatency(512, true), 767);
}

// Exit code 1 stands for a run that failed and 2 for a command line that was refused. Messages
// about a file must name its path.
TEST_F(RenderTool, RefusesWhatTheEffectCannotTakeInWords) {
  struct Case {
    int32_t channels, rate;
    const char* message;
  };
  const Case cases[] = {
      {1, 48000, ": 1 channel; the effect takes 2 (stereo), 6 (5.1) or 8 (7.1)"},
      {4, 48000, ": 4 channels; the effect takes 2 (stereo), 6 (5.1) or 8 (7.1)"},
      {2, 22050, ": 22050 Hz; the effect takes 44100 or 48000 Hz"},
  };
  for (const Case& c : cases) {
    const std::string in = Write("bad.wav", c.channels, c.rate, 1000);
    const Run run = Tool(in + " " + Path("out.wav"));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find(in + c.message), std::string::npos) << run.output;
    // Nothing earlier in this test writes the output, so its absence shows that a refused input
    // leaves no file behind.
    EXPECT_FALSE(fs::exists(Path("out.wav")));
  }
  const Run missing = Tool(Path("none.wav") + " " + Path("out.wav"));
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.output.find(Path("none.wav") + ": cannot read it as a sound file"), std::string::npos);
  const std::string in = Write("in.wav", 2, 48000, 1000);
  const Run noModule = Tool("--module " + Path("none.so") + " " + in + " " + Path("out.wav"));
  EXPECT_EQ(noModule.status, 1);
  EXPECT_NE(noModule.output.find("cannot load the effect module " + Path("none.so")), std::string::npos);
  // Missing parent directories are reported as an error, not created.
  const Run unwritable = Tool(in + " " + Path("no/such/dir/out.wav"));
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_NE(unwritable.output.find(Path("no/such/dir/out.wav") + ": cannot write it"), std::string::npos);
  const Run usage = Tool("--type 9 " + in + " " + Path("out.wav"));
  EXPECT_EQ(usage.status, 2);
  EXPECT_NE(usage.output.find("--type"), std::string::npos);
  const Run help = Tool("--help");
  EXPECT_EQ(help.status, 0);
  // Searching backwards from position 0 can match only at the very start, so nothing may be
  // printed before the usage text.
  EXPECT_EQ(help.output.rfind("Usage: kzorvosurr-render", 0), 0u);
}

TEST_F(RenderTool, RendersTheTestSignalAndShowsProgressOnLongFiles) {
  const Run signal = Tool("--test-signal " + Path("signal.wav"));
  EXPECT_EQ(signal.status, 0) << signal.output;
  // 12 s at 48000 Hz, with no latency added because the default buffer is a multiple of 512 and
  // the filter is off.
  EXPECT_EQ(ReadFile(Path("signal.wav")).info.frames, 576000);
  EXPECT_EQ(signal.output.find("Rendering"), std::string::npos);  // 12 s: no progress line

  // 21 seconds of audio is long enough for the progress line, unlike the 12-second signal.
  const std::string in = Write("long.wav", 2, 44100, 21 * 44100);
  const Run run = Tool(in + " " + Path("out.wav"));
  EXPECT_EQ(run.status, 0) << run.output;
  // The carriage return lets each update overwrite the last one; the line must finish at 100 %
  // with a newline.
  EXPECT_NE(run.output.find("\rRendering " + in + ": 100 %\n"), std::string::npos);
  // The same long file again, so the missing progress line can only be due to `--quiet`.
  EXPECT_EQ(Tool("--quiet " + in + " " + Path("out.wav")).output.find("Rendering"), std::string::npos);
}

// The same file by any path: the output would replace the input as it is
// read.
TEST_F(RenderTool, RefusesAnOutputThatIsTheInput) {
  struct Case {
    const char* input;
    const char* output;
  };
  const Case cases[] = {
      {"same.wav", "same.wav"},
      {"same.wav", "./same.wav"},
      {"same.wav", "link.wav"},  // a symbolic link to it
      {"link.wav", "same.wav"},
      {"same.wav", "hard.wav"},  // a hard link to it
      {"same.wav", "linked-directory/same.wav"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.input) + " " + c.output);
    for (const char* name : {"same.wav", "link.wav", "hard.wav", "linked-directory"}) fs::remove(Path(name));
    const std::string before = Bytes(Write("same.wav", 6, 48000, 10000));
    fs::create_symlink("same.wav", Path("link.wav"));
    fs::create_hard_link(Path("same.wav"), Path("hard.wav"));
    fs::create_directory_symlink(".", Path("linked-directory"));
    const Run run = Tool(std::string(c.input) + " " + c.output);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find(std::string(c.input) + " and " + c.output + " are the same file"), std::string::npos)
        << run.output;
    EXPECT_TRUE(Bytes(Path("same.wav")) == before);
  }
}

// A read error or a file size limit part-way: an existing output is left
// byte for byte as it was, and neither a new output nor a temporary file is
// left behind.
TEST_F(RenderTool, AFailedRenderLeavesTheOutputAsItWas) {
  const std::string in = Write("in.flac", 2, 48000, 96000, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
  {
    std::fstream file(in, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(std::streamoff(fs::file_size(in) / 2));
    const std::string noise(4096, '\x55');
    file.write(noise.data(), std::streamsize(noise.size()));
  }
  const std::string before = Bytes(Write("keep.wav", 2, 44100, 1000));
  const Run run = Tool(in + " keep.wav");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find(in + ": read failed after "), std::string::npos) << run.output;
  EXPECT_NE(run.output.find(" of 96000 frames"), std::string::npos) << run.output;
  EXPECT_TRUE(Bytes(Path("keep.wav")) == before);
  EXPECT_EQ(Tool(in + " new.wav").status, 1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"in.flac", "keep.wav"}));
  // The limit, which the system signals with SIGXFSZ, at 64 KiB of an
  // output of 375 KiB.
  const std::string longer = Write("long.wav", 2, 48000, 48000);
  for (const std::string output : {"keep.wav", "new.wav"}) {
    SCOPED_TRACE(output);
    const Run limited = Shell("prlimit --fsize=65536 " + tool + " " + longer + " " + output);
    EXPECT_EQ(limited.status, 1) << limited.output;
    EXPECT_NE(limited.output.find(output + ": write failed (System error : File too large"), std::string::npos)
        << limited.output;
  }
  EXPECT_TRUE(Bytes(Path("keep.wav")) == before);
  EXPECT_EQ(Names(), (std::vector<std::string>{"in.flac", "keep.wav", "long.wav"}));
}

// An output on a file system with room for data but none for a temporary
// file beside it, full rather than locked: the render is refused in words,
// where writing the output in place would destroy it.
TEST_F(RenderTool, AFullDiskLeavesTheOutputAsItWas) {
  if (Shell("unshare -m true").status != 0) GTEST_SKIP() << "unshare -m is not permitted: no file system to fill";
  const std::string in = Write("in.wav", 2, 48000, 3000);
  const std::string before = Bytes(Write("keep.wav", 6, 44100, 1000));
  fs::create_directory(Path("full"));
  // In a mount namespace of its own, on four inodes: the root, the output
  // and fillers for the rest; what it leaves copied out before the file
  // system goes with the namespace.
  const Run run = Shell(
      "unshare -m sh -c 'mount -t tmpfs -o size=1m,nr_inodes=4 tmpfs full || exit 77; cp keep.wav full/out.wav; "
      "i=0; while [ $i -lt 100 ] && touch full/filler$i 2>/dev/null; do i=$((i+1)); done; "
      "\"$0\" in.wav full/out.wav; status=$?; cp full/out.wav after.wav; ls -A full > left.txt; exit $status' " +
      tool);
  if (run.status == 77) GTEST_SKIP() << "mounting a tmpfs is not permitted: " << run.output;
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("full/out.wav: cannot write it (No space left on device)"), std::string::npos)
      << run.output;
  EXPECT_TRUE(Bytes(Path("after.wav")) == before);
  std::vector<std::string> left;
  std::ifstream listing(Path("left.txt"));
  for (std::string name; std::getline(listing, name);) {
    if (name.rfind("filler", 0) != 0) left.push_back(name);
  }
  EXPECT_EQ(left, std::vector<std::string>{"out.wav"});
}

// A finished render takes the place of the file the output names: through a
// symbolic link its target, with the permissions it had; a device is written
// as it is.
TEST_F(RenderTool, AFinishedRenderReplacesTheOutputItNames) {
  const std::string in = Write("in.wav", 2, 48000, 3000);
  Write("keep.wav", 6, 44100, 1000);
  fs::permissions(Path("keep.wav"), fs::perms(0640));
  fs::create_symlink("keep.wav", Path("link.wav"));
  for (const char* output : {"keep.wav", "link.wav"}) {
    const Run run = Tool(in + " " + output);
    EXPECT_EQ(run.status, 0) << run.output;
    const Read out = ReadFile(Path("keep.wav"));
    EXPECT_EQ(out.info.channels, 2);
    EXPECT_EQ(out.info.frames, 3000);
    EXPECT_EQ(fs::status(Path("keep.wav")).permissions(), fs::perms(0640));
    EXPECT_TRUE(fs::is_symlink(Path("link.wav")));
    EXPECT_EQ(Names(), (std::vector<std::string>{"in.wav", "keep.wav", "link.wav"}));
  }
  // The null device, made here so that a fault cannot replace the system's.
  if (::mknod(Path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
    GTEST_SKIP() << "the null device case: mknod is not permitted (" << std::strerror(errno) << ")";
  }
  const Run run = Tool(in + " null");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(fs::is_character_file(Path("null")));
  EXPECT_EQ(Names(), (std::vector<std::string>{"in.wav", "keep.wav", "link.wav", "null"}));
}

// A loop of symbolic links names no file to replace: refused with the
// system's reason, the links left as they are.
TEST_F(RenderTool, ALoopOfSymbolicLinksIsRefused) {
  const std::string in = Write("in.wav", 2, 48000, 3000);
  fs::create_symlink("loop2", Path("loop1"));
  fs::create_symlink("loop1", Path("loop2"));
  const Run run = Tool(in + " loop1");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("loop1: cannot write it (Too many levels of symbolic links)"), std::string::npos)
      << run.output;
  EXPECT_TRUE(fs::is_symlink(Path("loop1")));
  EXPECT_EQ(Names(), (std::vector<std::string>{"in.wav", "loop1", "loop2"}));
}

// A file that may not be written stays as it is; one that may, because the
// tool runs with the rights to write it, is replaced.
TEST_F(RenderTool, AnOutputThatMayNotBeWrittenIsKept) {
  const std::string in = Write("in.wav", 2, 48000, 3000);
  const std::string before = Bytes(Write("kept.wav", 2, 44100, 1000));
  fs::permissions(Path("kept.wav"), fs::perms(0444));
  const Run run = Tool(in + " kept.wav");
  if (::access(Path("kept.wav").c_str(), W_OK) == 0) {
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(ReadFile(Path("kept.wav")).info.frames, 3000);
  } else {
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("kept.wav: cannot write it"), std::string::npos) << run.output;
    EXPECT_TRUE(Bytes(Path("kept.wav")) == before);
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"in.wav", "kept.wav"}));
}

// A writable output whose folder takes no temporary file beside it, locked
// against new files or with no room in a name for the temporary suffix, is
// written in place; in a locked folder an output that does not exist cannot
// be made.
TEST_F(RenderTool, AWritableOutputWithNoRoomBesideItIsWrittenInPlace) {
  fs::permissions(directory, fs::perms(0755));
  const std::string in = Write("in.wav", 2, 48000, 3000);
  fs::permissions(in, fs::perms(0644));
  fs::create_directory(Path("locked"));
  fs::permissions(Write("locked/out.wav", 6, 44100, 1000), fs::perms(0666));
  const std::string longName = std::string(240, 'a') + ".wav";  // the suffix would take it past 255 bytes
  Write(longName, 6, 44100, 1000);
  // Root writes any folder: in the locked one the tool runs as another user.
  const bool root = ::geteuid() == 0;
  const std::string ownTool = tool, lockedOut = root ? ToolOfAnotherUser() : tool;
  if (!root) fs::permissions(Path("locked"), fs::perms(0555));
  struct Case {
    std::string output;
    bool inLocked;
    int status;
  };
  const Case cases[] = {{"locked/out.wav", true, 0}, {longName, false, 0}, {"locked/new.wav", true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    tool = c.inLocked ? lockedOut : ownTool;
    const Run run = Tool(in + " " + c.output);
    EXPECT_EQ(run.status, c.status) << run.output;
    if (c.status == 0) {
      const Read out = ReadFile(Path(c.output));
      EXPECT_EQ(out.info.channels, 2);
      EXPECT_EQ(out.info.frames, 3000);
    } else {
      EXPECT_NE(run.output.find(c.output + ": cannot write it (Permission denied)"), std::string::npos) << run.output;
    }
  }
  std::vector<std::string> locked;
  for (const fs::directory_entry& e : fs::directory_iterator(Path("locked"))) locked.push_back(e.path().filename());
  EXPECT_EQ(locked, std::vector<std::string>{"out.wav"});
  std::vector<std::string> names = {"in.wav", "locked", longName};
  if (root) names.push_back("tool");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(Names(), names);
  fs::permissions(Path("locked"), fs::perms(0755));
}

// A render stopped part-way (its input comes through a FIFO) by SIGINT,
// SIGTERM or SIGHUP: its temporary file is removed, the existing output
// kept, and the tool ends by that signal, which a shell reports as 128 plus
// its number. Started with the signal ignored, as nohup starts it, it
// renders on.
TEST_F(RenderTool, AStopBySignalLeavesNoTemporaryFile) {
  const std::string source = Bytes(Write("source.wav", 2, 48000, 48000));
  const std::string before = Bytes(Write("keep.wav", 2, 44100, 1000));
  ASSERT_EQ(::mkfifo(Path("in.fifo").c_str(), 0644), 0);
  // A tool that ends too soon fails a write here rather than ending the test.
  struct sigaction ignore = {}, pipe = {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &pipe);
  struct Case {
    int signal;
    bool ignored;
  };
  const Case cases[] = {{SIGINT, false}, {SIGTERM, false}, {SIGHUP, false}, {SIGHUP, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(strsignal(c.signal)) + (c.ignored ? ", ignored" : ""));
    const pid_t pid = StartTool({"--quiet", Path("in.fifo"), Path("keep.wav")}, c.ignored ? c.signal : 0);
    ASSERT_GT(pid, 0);
    const int fifo = OpenOnceRead(Path("in.fifo"));
    EXPECT_GE(fifo, 0);
    EXPECT_TRUE(WriteAll(fifo, source.substr(0, source.size() / 4)));
    // Stopped once the temporary file holds part of the render.
    bool partWritten = false;
    for (auto deadline = std::chrono::steady_clock::now() + kPatience;
         !partWritten && std::chrono::steady_clock::now() < deadline;
         std::this_thread::sleep_for(std::chrono::milliseconds(5))) {
      for (const fs::directory_entry& e : fs::directory_iterator(directory)) {
        std::error_code ec;
        partWritten |= e.path().extension() == ".tmp" && fs::file_size(e.path(), ec) > 8192 && !ec;
      }
    }
    EXPECT_TRUE(partWritten);
    ::kill(pid, partWritten ? c.signal : SIGKILL);
    if (c.ignored) {
      EXPECT_TRUE(WriteAll(fifo, source.substr(source.size() / 4)));
    }
    ::close(fifo);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    if (c.ignored) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
      EXPECT_EQ(ReadFile(Path("keep.wav")).info.frames, 48000);
    } else {
      EXPECT_TRUE(WIFSIGNALED(status)) << status;
      EXPECT_EQ(WTERMSIG(status), c.signal);
      EXPECT_TRUE(Bytes(Path("keep.wav")) == before);
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"in.fifo", "keep.wav", "source.wav"}));
  }
  ::sigaction(SIGPIPE, &pipe, nullptr);
}

// An output that is not a regular file, by its name or through a link, is
// written as it is: a device takes the render, and a pipe or a terminal,
// which a WAV file cannot be written into, is refused in words, a FIFO at
// once whether it has a reader or not.
TEST_F(RenderTool, AnOutputThatIsNotAFileIsWrittenAsItIs) {
  const std::string in = Write("in.wav", 2, 48000, 3000);
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0644), 0);
  fs::create_symlink("fifo", Path("fifo-link"));
  const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  ASSERT_EQ(::grantpt(terminal), 0);
  ASSERT_EQ(::unlockpt(terminal), 0);
  // A tool that waits in opening a FIFO fails here rather than hangs.
  tool = "timeout " + std::to_string(kPatience.count()) + " " + tool;
  auto refused = [&](const std::string& output) {
    SCOPED_TRACE(output);
    const Run run = Tool(in + " " + output);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find(output +
                              ": cannot write it: a WAV output needs a seekable file, not a pipe or a terminal"),
              std::string::npos)
        << run.output;
  };
  // The tool's standard output is a pipe to this test, and the FIFO has a
  // reader, then none.
  const int reader = ::open(Path("fifo").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const std::string outputs[] = {"/dev/stdout", "fifo", "fifo-link", ::ptsname(terminal)};
  for (const std::string& output : outputs) refused(output);
  ::close(reader);
  for (const std::string output : {"fifo", "fifo-link"}) refused(output);
  ::close(terminal);
  // A file as standard output, replaced or, its name too long for the
  // temporary suffix, written in place: the same WAV file either way, with
  // the summary kept out of it.
  const std::string longName = std::string(240, 'a') + ".wav";
  for (const std::string& name : {std::string("out.wav"), longName}) {
    SCOPED_TRACE(name);
    const Run file = Tool(in + " /dev/stdout > " + name);
    EXPECT_EQ(file.status, 0) << file.output;
    EXPECT_NE(file.output.find("Rendered " + in + " to /dev/stdout"), std::string::npos) << file.output;
    EXPECT_EQ(ReadFile(Path(name)).info.frames, 3000);
  }
  EXPECT_TRUE(Bytes(Path(longName)) == Bytes(Path("out.wav")));
  std::vector<std::string> names = {longName, "fifo", "fifo-link", "in.wav", "out.wav"};
  EXPECT_EQ(Names(), names);
  // The null device, made here so that a fault cannot replace the system's.
  if (::mknod(Path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
    GTEST_SKIP() << "the null device case: mknod is not permitted (" << std::strerror(errno) << ")";
  }
  const Run device = Tool(in + " /dev/stdout > null");
  EXPECT_EQ(device.status, 0) << device.output;
  EXPECT_TRUE(fs::is_character_file(Path("null")));
  names.insert(names.end() - 1, "null");
  EXPECT_EQ(Names(), names);
}

// An input that holds less than it declares: the render of what it holds,
// a warning with the numbers, and its own exit status.
TEST_F(RenderTool, WarnsOfATruncatedInputAndKeepsTheRenderOfWhatItHolds) {
  struct Case {
    const char* name;
    int format;
    int32_t channels;
    const char* words;
  };
  const Case cases[] = {
      {"half.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 6, " is truncated: its header declares 96000 frames and "},
      {"half16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, " is truncated: its header declares 96000 frames and "},
      {"half.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2,
       " is truncated: its stream ends without its last page, so it declares no length, and "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string in = Write(c.name, c.channels, 48000, 96000, c.format);
    fs::resize_file(in, fs::file_size(in) / 2);
    const int64_t held = ReadFile(in).info.frames;
    ASSERT_GT(held, 0);
    ASSERT_LT(held, 96000);
    const Run run = Tool("--buffer 480 " + in + " out.wav");
    EXPECT_EQ(run.status, 3) << run.output;
    EXPECT_NE(run.output.find(in + c.words + std::to_string(held) + " frames were read; out.wav is the render of those"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(ReadFile(Path("out.wav")).info.frames, held + 511);
  }
  const std::string help = Tool("--help").output;
  EXPECT_NE(help.find("3  the input is truncated"), std::string::npos) << help;
}

// The module as the tool loads it: its factory through DllGetClassObject,
// objects through the factory.
TEST(EffectModule, LoadsTheModuleAndMakesObjects) {
  std::string error;
  std::unique_ptr<EffectModule> module = EffectModule::Load(KZORVOSURR_MODULE_FILE, error);
  ASSERT_NE(module, nullptr) << error;
  ISurroundEffect* effect = module->CreateEffect(error);
  ASSERT_NE(effect, nullptr) << error;
  // 9 lies outside the types the effect takes. The 4 passed with it is the size of the value in
  // bytes.
  uint32_t value = 9;
  EXPECT_EQ(effect->SetParameter(VirtualizerType, 4, &value), E_INVALIDARG);
  // Release returns the references that remain; 0 shows that CreateEffect handed over a single
  // one. The object has to go before `module`, which owns the loaded code and is destroyed at the
  // end of the test.
  EXPECT_EQ(effect->Release(), 0u);
  EXPECT_EQ(EffectModule::Load("/nonexistent/module.so", error), nullptr);
  EXPECT_NE(error.find("cannot load the effect module /nonexistent/module.so"), std::string::npos);
  // A known code is shown by name and number, an unknown one by its number alone.
  EXPECT_EQ(HresultText(E_INVALIDARG), "E_INVALIDARG (0x80070057)");
  EXPECT_EQ(HresultText(0x12345678), "HRESULT (0x12345678)");
}

}  // namespace
