// The traditional zip encryption (the one standard zip tools write with a
// password), as minizip's own key functions implement it. Debian's minizip is
// built without its encryption support, so the readers and writers here call
// those functions themselves on raw entry data.
#pragma once

#include <cstddef>
#include <cstdint>

class ZCZipCipher
{
public:
    // Length of the encryption header in front of an entry's data.
    static constexpr size_t kHeaderSize = 12;

    // Starts the key stream for password.
    explicit ZCZipCipher (const char* password);

    // Decrypts (or encrypts) size bytes in place, continuing the key stream.
    void decode (unsigned char* data, size_t size);
    void encode (unsigned char* data, size_t size);

    // Writes a fresh encryption header for an entry whose CRC-32 is crc (its
    // last two bytes carry the CRC's high word) and leaves the key stream ready
    // for the entry's data.
    void makeHeader (const char* password, uint32_t crc, unsigned char header[kHeaderSize]);

    // The CRC table as the key functions expect it: zlib's 32-bit entries
    // widened to unsigned long (a 32-bit table read as 64-bit gives wrong keys).
    static const unsigned long* crcTable ();

private:
    unsigned long keys[3];
};
