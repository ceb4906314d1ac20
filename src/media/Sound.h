#pragma once
// Sound playback: one voice channel, in which every new sound cuts off the one playing
// (the looping background music included), and three one-shot effect channels, one per
// seat position, so that seats can speak at the same time.
//
// The operations do not look at the settings: callers play game sounds and voices only
// while `isSoundOn` is true. Sound files belong to the lobby's shared folder beside the
// program's folder; a missing file is normal and simply plays nothing.
#include <QString>

#include <array>

namespace cpq {

class ISound;
class IProgramFolder;

// The common sound files, by number.
enum SoundFile : int {
    SoundMusic = 1,   // background music, looping
    SoundDiscard = 2, // a discard
    SoundDraw = 3,    // dealt and drawn tiles
    SoundShuffle = 4, // the wall-building animation
    SoundDice = 5,    // the dice throw
    SoundWarning = 6, // the last seconds of a countdown
};

enum class VoiceFolder { Dialect, DialectSecondEdition, Mandarin };

struct SoundState {
    // Full paths of the common sound files 1..6 (element 0 unused).
    std::array<QString, 7> SoundFiles;
    // Folder of the voice files, ending in "/".
    QString VoiceDir;
    bool isMusicOn = true;
    bool isSysSoundOn = true; // the settings window's system-sound switch; nothing else reads it
    bool isSoundOn = true;    // game sound; off after any failure of the device
    int voiceBuffer = 0;      // 0: none
    std::array<int, 3> effectBuffers{};
};

// Fills the common sound files and sets the voice folder to the dialect voices.
void InitSoundFiles(SoundState& s, IProgramFolder& folder);
// The path of a voice folder, ending in "/".
QString VoiceFolderPath(IProgramFolder& folder, VoiceFolder which);
// The checked path of common sound file 1..6.
const QString& SoundFilePath(const SoundState& s, int number);

// Opens the sound device; without one, the game sound is switched off and the client
// goes on silent. `dev` may be null (no device at all).
void InitDirectSound(SoundState& s, ISound* dev);

// Plays the file in the voice channel, once or looping, cutting off what played there.
void PlayVoice(SoundState& s, ISound* dev, const QString& file, bool looping);
// Stops the voice channel; its sound stays loaded.
void StopVoice(SoundState& s, ISound* dev);
// For a volume 0..3000 sets the voice channel to volume - 3000 hundredths of a decibel
// (3000 full, 0 = -30 dB); other values are ignored.
void SetVoiceVolume(SoundState& s, ISound* dev, long long volume);
// When the game sound is on: plays the file once in the voice channel at full volume.
void PlayVoiceOnce(SoundState& s, ISound* dev, const QString& file);
// Plays the file once in effect channel 0, 1 or 2 at -8 dB; other channels do nothing.
void PlayEffect(SoundState& s, ISound* dev, const QString& file, int channel);
// The background music plays in the voice channel and ends with StopVoice; there is no
// separate music player to stop.
inline void StopMusic(SoundState&) {}

// The voice file of a speaker: VoiceDir + "v" + voiceSet + voiceSub + sex + voiceByte +
// code + ".wav". The texts come from the server, so each must be made of ASCII letters
// and digits only; otherwise the answer is empty and no voice plays.
QString VoiceFile(const SoundState& s, const QString& voiceSet, const QString& voiceSub,
                  int sex, int voiceByte, const QString& code);
// The sound code of a discarded tile: suit digit (1 honours, 2 bamboo, 8 characters,
// 4 dots) and rank digit; empty for a byte that is not a tile.
QString TileSoundCode(unsigned char tile);

} // namespace cpq
