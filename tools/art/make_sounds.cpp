// make_sounds RECIPE OUTDIR
//
// Synthesises each sound of its recipe (voices of sine, square or seeded
// noise, each note shaped by the voice's ADSR envelope) and encodes it as
// Ogg Vorbis, the stream serial a hash of the file name.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/art/recipe.h"
#include "tools/art/vorbis_encoder.h"

namespace
{
using namespace art;

constexpr double kPi = 3.141592653589793;

enum class Wave { sine, square, noise };

struct Envelope
{
    // The three times are in seconds. Sustain is a level from 0 to 1, where 1 is the peak reached
    // at the end of the attack.
    double attack, decay, sustain, release;

    // Level at time t since the note began, held for length seconds.
    double at (double t, double length) const
    {
        auto holding = [&] (double u) {
            if (u < attack)
                return u / attack;
            if (u < attack + decay)
                return 1.0 - (1.0 - sustain) * (u - attack) / decay;
            return sustain;
        };
        if (t < length)
            return holding (t);
        // A zero release ends the note here, before the division by release below.
        if (release <= 0.0 || t >= length + release)
            return 0.0;
        // The release falls from the level the note had reached, not from sustain, so a note let
        // go during its attack doesn't jump. With attack 0.1, length 0.05 and release 0.05, the
        // level at 0.05 s is 0.5, and at 0.075 s it is 0.25.
        return holding (length) * (1.0 - (t - length) / release);
    }
};

double frequencyOf (const pugi::xml_node& note, const char* key, const char* freq, double fallback)
{
    // Equal temperament with key 69 at 440 Hz, so key 81 gives 880. The key wins when a note has
    // both attributes.
    if (note.attribute (key))
        return 440.0 * std::pow (2.0, (integer (note, key, 0, 127) - 69) / 12.0);
    if (note.attribute (freq))
        return number (note, freq, 1.0, 20000.0);
    // A fallback of 0 makes the pitch mandatory. The glide target passes the starting pitch
    // instead, so a note without a target stays level.
    if (fallback > 0.0)
        return fallback;
    throw RecipeError ("a <note> names no \"key\" or \"freq\"");
}

void renderVoice (const pugi::xml_node& voice, std::vector<float>& mix, int channels, int rate)
{
    std::string waveName = text (voice, "wave");
    Wave wave;
    if (waveName == "sine")
        wave = Wave::sine;
    else if (waveName == "square")
        wave = Wave::square;
    else if (waveName == "noise")
        wave = Wave::noise;
    else
        throw RecipeError ("unknown wave \"" + waveName + "\" (sine, square, noise)");
    double volume = number (voice, "volume", 0.0, 1.0);
    Envelope env {number (voice, "attack", 0.0001, 10.0, 0.005), number (voice, "decay", 0.0001, 10.0, 0.05),
                  number (voice, "sustain", 0.0, 1.0, 0.7), number (voice, "release", 0.0, 10.0, 0.05)};
    double pan = number (voice, "pan", -1.0, 1.0, 0.0);
    double gains[2] = {1.0, 1.0};
    // Constant-power panning, scaled so that the centre leaves both gains at 1.0, as in mono. Pan
    // -1 gives about 1.414 left and 0 right.
    if (channels == 2)
        gains[0] = std::cos ((pan + 1.0) * kPi / 4.0) * std::sqrt (2.0),
        gains[1] = std::sin ((pan + 1.0) * kPi / 4.0) * std::sqrt (2.0);
    // The generator below would stay at zero forever, hence the minimum seed of 1. Its state runs
    // on through the voice's notes and repeats, so editing one noise note changes the noise of
    // those after it.
    uint32_t noise = static_cast<uint32_t> (integer (voice, "seed", 1, 0x7FFFFFFF, 1));
    int repeat = integer (voice, "repeat", 1, 1000, 1);
    double every = number (voice, "every", 0.0, 600.0, 0.0);
    const long frames = static_cast<long> (mix.size ()) / channels;

    for (int pass = 0; pass < repeat; ++pass)
        for (pugi::xml_node note : voice.children ("note"))
        {
            // Each repeat shifts the whole voice: with every at 0.5, a note at 0.25 starts its
            // third pass at 1.25 s.
            double start = number (note, "at", 0.0, 600.0) + pass * every;
            double held = number (note, "length", 0.001, 600.0);
            double from = frequencyOf (note, "key", "freq", 0.0);
            double to = frequencyOf (note, "to_key", "to_freq", from);
            double gain = volume * number (note, "volume", 0.0, 1.0, 1.0);
            long first = static_cast<long> (std::lround (start * rate));
            long count = static_cast<long> (std::lround ((held + env.release) * rate));
            double phase = 0.0;
            // Whatever runs past the end of the sound is cut off, release included.
            for (long i = 0; i < count && first + i < frames; ++i)
            {
                double t = static_cast<double> (i) / rate;
                // The glide is linear in Hz over the held time, then stays on the target during
                // the release. From 400 to 800 over 2 s, it is at 500 after 0.5 s.
                double f = from + (to - from) * std::min (t / held, 1.0);
                double v;
                if (wave == Wave::sine)
                    v = std::sin (2.0 * kPi * phase);
                else if (wave == Wave::square)
                    v = phase < 0.5 ? 0.6 : -0.6; // as loud as the sine to the ear
                else
                {
                    noise ^= noise << 13;
                    noise ^= noise >> 17;
                    noise ^= noise << 5;
                    // Maps the 32-bit state to between -1 and 1.
                    v = static_cast<double> (noise) / 2147483648.0 - 1.0;
                }
                // Phase counts cycles and is accumulated sample by sample, so a changing frequency
                // never makes the wave jump. Wrapping it to below 1 is what the square wave's
                // half-cycle test relies on.
                phase += f / rate;
                phase -= std::floor (phase);
                double s = v * gain * env.at (t, held);
                for (int c = 0; c < channels; ++c)
                    mix[static_cast<size_t> ((first + i) * channels + c)] += static_cast<float> (s * gains[c]);
            }
        }
}

void makeSound (const pugi::xml_node& sound, float quality, const Arguments& args)
{
    std::string relative = text (sound, "out");
    std::string out = outputPath (args.outDir, relative);
    int rate = integer (sound, "rate", 8000, 48000);
    int channels = integer (sound, "channels", 1, 2);
    double length = number (sound, "length", 0.01, 600.0);
    std::vector<float> mix (static_cast<size_t> (std::lround (length * rate)) * static_cast<size_t> (channels), 0.0f);
    int voices = 0;
    for (pugi::xml_node voice : sound.children ("voice"))
        renderVoice (voice, mix, channels, rate), ++voices;
    if (voices == 0)
        throw RecipeError (relative + " has no <voice>");
    // A short fade at the very end keeps the last sample from clicking.
    long frames = static_cast<long> (mix.size ()) / channels;
    long fade = std::min (frames, static_cast<long> (rate / 200));
    for (long i = 0; i < fade; ++i)
        for (int c = 0; c < channels; ++c)
            mix[static_cast<size_t> ((frames - 1 - i) * channels + c)] *= static_cast<float> (i) / fade;
    // Voices and overlapping notes simply add up, so the sum can exceed full scale until it is
    // clipped here.
    for (float& s : mix)
        s = std::clamp (s, -1.0f, 1.0f);
    // Without a slash, find_last_of returns npos, and adding 1 wraps to 0, which keeps the whole
    // name. Sounds with the same file name in different folders get the same serial.
    std::string name = relative.substr (relative.find_last_of ('/') + 1);
    std::vector<uint8_t> bytes = encodeVorbis (mix, channels, rate, quality, hashName (name));
    if (bytes.empty ())
        throw RecipeError ("the Vorbis encoder refuses " + relative);
    writeOutput (out, bytes);
}

void makeSounds (const Arguments& args)
{
    pugi::xml_document recipe;
    loadRecipe (recipe, args.recipe, "sounds");
    pugi::xml_node root = recipe.document_element ();
    float quality = static_cast<float> (number (root, "quality", -0.1, 1.0));
    makeEach (root, "sound", [&] (const pugi::xml_node& sound) { makeSound (sound, quality, args); });
}
}

int main (int argc, char** argv)
{
    return art::toolMain (argc, argv, "make_sounds", "make_sounds RECIPE OUTDIR", false, makeSounds);
}
