// Zip archives kept open between loads. Opening an archive costs minizip a
// byte-wise search through the last 64 KiB of the file, and every open starts
// without an index of its entries; loading all entries of a group one by one
// would pay both each time. A cached archive belongs to one identity of its
// file (device, inode, size, modification time): when the file at the path
// is replaced or rewritten, the next use opens it afresh. Only archives whose
// file had settled when opened are kept (see ZCZipFileStream::settled); one
// that is still being written is opened for each use. At most kMaxOpen
// archives stay open, the least recently used are closed first.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "engine/io/zip_reader.h"

class ZCZipArchiveCache
{
public:
    static constexpr size_t kMaxOpen = 8;

    // Calls work with the open archive at path, under that archive's lock,
    // and returns its result; -1 when the archive cannot be opened.
    static int use (const std::string& path, const std::function<int (ZCZipReader&)>& work);
};
