// Writer of new zip archives through minizip's zip API. Entries are stored or
// deflated, optionally with the traditional zip encryption (the entry's CRC-32
// feeds the encryption header, so standard readers accept the password). Every
// entry carries the date 1980-01-01 00:00, so archives of the same files
// differ only in the encryption headers, which are random by design.
#pragma once

#include <cstddef>
#include <string>

class ZipWriter
{
public:
    ZipWriter () = default;
    ~ZipWriter ();
    ZipWriter (const ZipWriter&) = delete;
    ZipWriter& operator= (const ZipWriter&) = delete;

    // Creates (or replaces) the archive at path.
    bool open (const std::string& path);
    // Adds one entry named name (a relative path with "/"). An empty password
    // writes it in the clear.
    bool add (const std::string& name, const void* data, size_t size, bool deflate, const std::string& password);
    // Writes the central directory and closes; false when anything failed.
    bool close ();

private:
    bool addPlain (const std::string& name, const void* data, size_t size, bool deflate);
    bool addEncrypted (const std::string& name, const void* data, size_t size, bool deflate, const std::string& password);

    void* archive = nullptr; // minizip's zipFile
};
