/*
 * Applies minizip's key functions to raw entry bytes in place. The three keys advance with each
 * byte, so an entry's bytes must pass through one object in order, encryption header first, in
 * blocks of whatever length.
 */
#include "engine/io/zip_cipher.h"

#include <array>
#include <cstdlib>
#include <ctime>

#include <zlib.h>

// crypthead is only compiled in when this is defined.
#define INCLUDECRYPTINGCODE_IFCRYPTALLOWED
#include <minizip/crypt.h>

const unsigned long* ZCZipCipher::crcTable ()
{
    static const std::array<unsigned long, 256> table = [] {
        std::array<unsigned long, 256> widened {};
        const z_crc_t* source = get_crc_table ();
        for (size_t i = 0; i < widened.size (); ++i)
            widened[i] = source[i];
        return widened;
    }();
    return table.data ();
}

ZCZipCipher::ZCZipCipher (const char* password)
{
    init_keys (password ? password : "", keys, crcTable ());
}

void ZCZipCipher::decode (unsigned char* data, size_t size)
{
    const unsigned long* table = crcTable ();
    for (size_t i = 0; i < size; ++i)
    {
        int c = data[i];
        // The macro decrypts c in place and then updates the keys with the decrypted byte.
        zdecode (keys, table, c);
        data[i] = static_cast<unsigned char> (c);
    }
}

void ZCZipCipher::encode (unsigned char* data, size_t size)
{
    const unsigned long* table = crcTable ();
    for (size_t i = 0; i < size; ++i)
    {
        int t;
        data[i] = static_cast<unsigned char> (zencode (keys, table, data[i], t));
    }
}

void ZCZipCipher::makeHeader (const char* password, uint32_t crc, unsigned char header[kHeaderSize])
{
    // crypthead starts the keys from password itself, so whatever the constructor or earlier data
    // left in them is discarded.
    crypthead (password ? password : "", header, static_cast<int> (kHeaderSize), keys, crcTable (), crc);
}
