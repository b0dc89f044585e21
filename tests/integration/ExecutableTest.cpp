/*
 * Runs the game's executable as a separate process and judges it from outside, by its exit status,
 * its stdout and stderr, and the log files it leaves. Simple cases go through `test::runGame`,
 * which returns the status and both streams; the closed-pipe and crash cases fork and exec by
 * hand, because they must control the pipe or signal the child. Each test has its own scratch
 * folder, and those that read the kept log point `XDG_STATE_HOME` into it.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/RunGame.h"
#include "tests/support/TempFolder.h"

namespace {

// A final newline adds no empty entry: "a\nb\n" gives {a, b} and empty text gives an empty vector,
// while a blank line between others is kept.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(Executable, WithNoDisplayItSaysSoInOneLineAndTheOffscreenDriverStillWorksWhenAskedFor) {
    test::TempFolder scratch;
    // Starts with a space because it is appended to the `-u NAME` options below.
    const std::string state = " XDG_STATE_HOME='" + (scratch / "state") + "'";
    const std::string data = " --data-dir '" + (scratch / "data") + "'";
    test::Outcome none = test::runGame("--frames 2" + data, scratch,
                                       "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER" + state);
    EXPECT_EQ(none.status, 2);
    ASSERT_EQ(lines(none.err).size(), 1u) << none.err;
    EXPECT_NE(none.err.find("no display"), std::string::npos) << none.err;
    EXPECT_NE(none.err.find("--headless"), std::string::npos) << none.err;

    test::Outcome offscreen =
        test::runGame("--frames 2" + data, scratch, "-u DISPLAY SDL_VIDEODRIVER=offscreen" + state);
    EXPECT_EQ(offscreen.status, 0) << offscreen.err;
}

TEST(Executable, EveryLineGoesOutOnceAndTheLogOfThisRunAndTheOneBeforeIsKept) {
    test::TempFolder scratch;
    const std::string env = "XDG_STATE_HOME='" + (scratch / "state") + "'";
    const std::string args = "--headless --frames 30 --data-dir '" + (scratch / "data") + "'";
    // This run is here to leave a log behind: the second shares its state folder, so the `.old`
    // file checked at the end has something to hold.
    ASSERT_EQ(test::runGame(args + " --seed 1", scratch, env).status, 0);
    test::Outcome second = test::runGame(args + " --log '" + (scratch / "copy.log") + "'", scratch, env);
    ASSERT_EQ(second.status, 0) << second.err;

    const std::vector<std::string> out = lines(second.out);
    ASSERT_FALSE(out.empty());
    for (const std::string& line : lines(second.err))
        EXPECT_EQ(std::count(out.begin(), out.end(), line), 0) << "on both stdout and stderr: " << line;
    const std::string kept = test::readFile(scratch / "state/citybus/citybus.log");
    // The copy has every line; the kept log the same with each run of repeats written once.
    std::vector<std::string> copy = lines(test::readFile(scratch / "copy.log")), keptLines = lines(kept);
    // `unique` drops only neighbouring repeats, so A A B A becomes A B A, and a line that returns
    // later still counts.
    copy.erase(std::unique(copy.begin(), copy.end()), copy.end());
    // Drops the lines the kept log writes in place of repeats; `rfind(…, 0) == 0` matches only at
    // the start of a line.
    std::erase_if(keptLines, [](const std::string& l) { return l.rfind("… (×", 0) == 0; });
    EXPECT_EQ(keptLines, copy);
    EXPECT_NE(kept.find(out.front()), std::string::npos);
    EXPECT_FALSE(test::readFile(scratch / "state/citybus/citybus.log.old").empty());
}

TEST(Executable, AReaderThatGoesAwayDoesNotKillTheGame) {
    test::TempFolder scratch;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ::close(fds[0]);  // nobody will ever read: every write to the pipe fails
    const std::string exe = test::gameProgram(), data = scratch / "data",
                      state = "XDG_STATE_HOME=" + (scratch / "state");
    // The pointers refer into `exe` and `data`, which must outlive the exec. Building the arrays
    // before the fork leaves the child only system calls to make.
    char* const argv[] = {const_cast<char*>(exe.c_str()),
                          const_cast<char*>("--headless"),
                          const_cast<char*>("--frames"),
                          const_cast<char*>("30"),
                          const_cast<char*>("--data-dir"),
                          const_cast<char*>(data.c_str()),
                          nullptr};
    // This is the child's whole environment; nothing is inherited from the test. No shell parses
    // it, so the path carries no quotes.
    char* const envp[] = {const_cast<char*>(state.c_str()), const_cast<char*>("SDL_AUDIODRIVER=dummy"),
                          nullptr};
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // An ignored SIGPIPE would survive the exec, so the child restores the default, under which an
    // unhandled failed write kills the process.
    if (child == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::signal(SIGPIPE, SIG_DFL);
        ::execve(exe.c_str(), argv, envp);
        // Reached only when the exec fails. `_exit` keeps the child from running the test
        // program's exit handlers or flushing its copied buffers.
        _exit(127);
    }
    ::close(fds[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// The game is stopped by a fatal signal once it has logged its first line (read from its
// stdout, so the test waits on the game, not on a clock): the kept log must hold that line and end
// with the signal's note.
TEST(Executable, ACrashLeavesItsLastLinesInTheKeptLog) {
    test::TempFolder scratch;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const std::string exe = test::gameProgram(), data = scratch / "data",
                      state = "XDG_STATE_HOME=" + (scratch / "state");
    // The frame count is far too large to finish, so the signal ends the run.
    char* const argv[] = {const_cast<char*>(exe.c_str()),
                          const_cast<char*>("--headless"),
                          const_cast<char*>("--frames"),
                          const_cast<char*>("1000000000"),
                          const_cast<char*>("--data-dir"),
                          const_cast<char*>(data.c_str()),
                          nullptr};
    char* const envp[] = {const_cast<char*>(state.c_str()), const_cast<char*>("SDL_AUDIODRIVER=dummy"),
                          nullptr};
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::close(fds[0]);
        ::execve(exe.c_str(), argv, envp);
        _exit(127);
    }
    ::close(fds[1]);
    // With the parent's write end closed, a game that dies silently gives end of file here instead
    // of blocking the test, and `first` stays empty.
    std::string first;
    for (char c = 0; ::read(fds[0], &c, 1) == 1 && c != '\n';) first += c;
    ::kill(child, SIGSEGV);
    // The read end stays open until the child is reaped, so its later writes don't fail for lack
    // of a reader.
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(fds[0]);
    // The game must still die by the signal itself, not turn it into an ordinary exit.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV);
    ASSERT_FALSE(first.empty());
    const std::vector<std::string> kept = lines(test::readFile(scratch / "state/citybus/citybus.log"));
    ASSERT_FALSE(kept.empty());
    EXPECT_NE(std::find(kept.begin(), kept.end(), first), kept.end());
    // The crash line names the run's replay, written beside the log, and it plays back.
    const std::string replay = scratch / "state/citybus/crash.replay";
    EXPECT_EQ(kept.back(), "citybus: crashed (signal " + std::to_string(SIGSEGV) + "); replay " + replay);
    test::Outcome played = test::runGame("--headless --replay '" + replay + "'", scratch);
    EXPECT_EQ(played.status, 0) << played.out << played.err;
    EXPECT_NE(played.out.find("every check matched"), std::string::npos) << played.out;
}

TEST(Executable, VersionAndHelp) {
    test::TempFolder scratch;
    test::Outcome version = test::runGame("--version", scratch);
    EXPECT_EQ(version.status, 0);
    // Position 0 means the output begins with the name; finding it further in would not do.
    EXPECT_EQ(version.out.rfind("citybus ", 0), 0u) << version.out;
    test::Outcome help = test::runGame("-h", scratch);
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--scene N"), std::string::npos);
}

}  // namespace
