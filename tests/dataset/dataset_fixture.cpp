/*
 * Runs the dataset tool on throwaway copies of the built data set and judges what it prints. A
 * test makes a DatasetCopy, damages it through helpers such as replaceFirst or cutFirst, and hands
 * the result of runTool to reportsDamage; damageIsReported does all of this in one call. The
 * copy's root stays empty if it could not be made, so callers check dir () before using it. The
 * text helpers return false and write nothing when their text is not found, which keeps an
 * undamaged copy from being tested by mistake.
 */
#include "tests/dataset/dataset_fixture.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

extern char** environ;

namespace fs = std::filesystem;

DatasetCopy::DatasetCopy ()
{
    std::string pattern = (fs::temp_directory_path () / "zc-dataset-XXXXXX").string ();
    // mkdtemp writes the final name over the X's, so it needs the string's own buffer.
    if (!mkdtemp (pattern.data ()))
        return;
    std::error_code error;
    fs::copy (fs::path (ZC_RUN_DIR) / "Resources", fs::path (pattern) / "Resources", fs::copy_options::recursive, error);
    if (error)
    {
        // A partly made copy is deleted at once, as the destructor does nothing while root is
        // empty.
        fs::remove_all (pattern, error);
        return;
    }
    root = pattern;
}

DatasetCopy::~DatasetCopy ()
{
    if (root.empty ())
        return;
    // Passed so that a failed removal does not throw out of the destructor.
    std::error_code error;
    fs::remove_all (root, error);
}

std::string DatasetCopy::path (const std::string& relative) const
{
    return root + "/Resources/" + relative;
}

std::string DatasetCopy::read (const std::string& relative) const
{
    // A file that cannot be opened reads as empty text, in which the helpers then find nothing to
    // change.
    std::ifstream in (path (relative), std::ios::binary);
    return std::string (std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char> ());
}

bool DatasetCopy::write (const std::string& relative, const std::string& content) const
{
    std::ofstream out (path (relative), std::ios::binary | std::ios::trunc);
    out << content;
    // Flushed before the test so that a failed write counts, not just a failed open.
    return bool (out.flush ());
}

bool DatasetCopy::remove (const std::string& relative) const
{
    std::error_code error;
    // False for a file that was not there as well, so a case cannot remove nothing and go on.
    return fs::remove (path (relative), error);
}

namespace
{
std::string readAll (int fd)
{
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read (fd, buffer, sizeof buffer)) > 0)
        text.append (buffer, size_t (n));
    return text;
}
}

ToolRun runTool (const std::string& tool, const std::vector<std::string>& args)
{
    ToolRun run;
    // Both streams go to files: a pipe the tool fills while this side waits
    // for the other would stall.
    std::string outName = (fs::temp_directory_path () / "zc-tool-out-XXXXXX").string ();
    std::string errName = (fs::temp_directory_path () / "zc-tool-err-XXXXXX").string ();
    const int outFd = mkstemp (outName.data ());
    const int errFd = mkstemp (errName.data ());
    if (outFd >= 0 && errFd >= 0)
    {
        std::vector<char*> argv;
        argv.push_back (const_cast<char*> (tool.c_str ()));
        for (const std::string& arg : args)
            argv.push_back (const_cast<char*> (arg.c_str ()));
        // The argument list must end in a null pointer. The others point into tool and args, which
        // outlive the call.
        argv.push_back (nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_adddup2 (&actions, outFd, 1);
        posix_spawn_file_actions_adddup2 (&actions, errFd, 2);
        pid_t pid = 0;
        if (posix_spawn (&pid, tool.c_str (), &actions, nullptr, argv.data (), environ) == 0)
        {
            int status = 0;
            // The status is taken only from a normal exit, not from a tool ended by a signal.
            if (waitpid (pid, &status, 0) == pid && WIFEXITED (status))
                run.status = WEXITSTATUS (status);
        }
        posix_spawn_file_actions_destroy (&actions);
        // The child's streams share their file offset with these descriptors, so after its output
        // they stand at the end and have to be rewound.
        lseek (outFd, 0, SEEK_SET);
        lseek (errFd, 0, SEEK_SET);
        run.out = readAll (outFd);
        run.err = readAll (errFd);
    }
    for (int fd : {outFd, errFd})
        if (fd >= 0)
            close (fd);
    if (outFd >= 0)
        unlink (outName.c_str ());
    if (errFd >= 0)
        unlink (errName.c_str ());
    return run;
}

std::vector<std::string> lines (const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in (text);
    for (std::string line; std::getline (in, line);)
        out.push_back (line);
    return out;
}

::testing::AssertionResult reportsDamage (const ToolRun& run, const std::string& kind, const std::string& line)
{
    if (run.status != 1)
        return ::testing::AssertionFailure () << "exit " << run.status << "\n" << run.out << run.err;
    bool named = false;
    for (const std::string& printed : lines (run.out))
    {
        named = named || printed.rfind (line, 0) == 0;
        // The space after the kind matters: without it "ok trophy" would also match "ok trophygrid
        // 1".
        if (printed.rfind ("ok " + kind + " ", 0) == 0)
            return ::testing::AssertionFailure () << "a kind with a problem has an ok line: " << printed;
    }
    if (!named)
        return ::testing::AssertionFailure () << "no line starting with " << line << "\n" << run.out;
    return ::testing::AssertionSuccess ();
}

std::function<bool (const DatasetCopy&)> replacing (const std::string& file, const std::string& from,
                                                    const std::string& to)
{
    return [=] (const DatasetCopy& copy) { return replaceFirst (copy, file, from, to); };
}

bool writeSource (const DatasetCopy& copy, const std::string& file)
{
    std::ifstream in (std::string (ZC_RESOURCES_SOURCE) + "/" + file, std::ios::binary);
    const std::string text ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char> ());
    // Empty text stands for a source that could not be read, and the copy's file is then left
    // alone.
    return !text.empty () && copy.write (file, text);
}

bool replaceFirst (const DatasetCopy& copy, const std::string& file, const std::string& from, const std::string& to)
{
    std::string text = copy.read (file);
    const size_t at = text.find (from);
    if (at == std::string::npos)
        return false;
    text.replace (at, from.size (), to);
    return copy.write (file, text);
}

bool cutFirst (const DatasetCopy& copy, const std::string& file, const std::string& from, const std::string& to)
{
    std::string text = copy.read (file);
    const size_t start = text.find (from);
    const size_t end = start == std::string::npos ? start : text.find (to, start + from.size ());
    if (end == std::string::npos)
        return false;
    // Both markers go too: "<under>" to "</under>" removes the whole element.
    text.erase (start, end + to.size () - start);
    return copy.write (file, text);
}

::testing::AssertionResult damageIsReported (const std::function<bool (const DatasetCopy&)>& damage,
                                             const std::string& kind, const std::string& line)
{
    // Lives until the return, so the tool has finished before the folder is deleted.
    const DatasetCopy copy;
    if (copy.dir ().empty ())
        return ::testing::AssertionFailure () << "no copy of the data set";
    if (!damage (copy))
        return ::testing::AssertionFailure () << "the damage could not be done";
    return reportsDamage (runTool (ZC_DATASET_TOOL, {"check", copy.dir ()}), kind, line);
}
