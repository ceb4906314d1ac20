/*
 * Plays the program's sounds through an ISound device, keeping all state in a SoundState the
 * caller passes in. One voice slot and three effect channels each hold at most one device buffer
 * id, 0 meaning none, and a new sound stops and releases the old buffer first. A failed stop,
 * release, open or volume change on the voice turns isSoundOn off, which PlayVoiceOnce checks
 * before playing. InitSoundFiles sets the six effect paths and the default voice folder that
 * VoiceFile puts in front of each voice name.
 */
#include "media/Sound.h"

#include "platform/Error.h"
#include "platform/Seams.h"
#include "platform/SoundDevice.h"

namespace cpq {

namespace {

constexpr int kFullVolume = 3000;
constexpr int kEffectVolume = -800;

bool isAsciiAlnum(const QString& text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const bool ok = (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

void InitSoundFiles(SoundState& s, IProgramFolder& folder)
{
    static const char* const names[] = {"majiang", "dapai", "qupai", "xipai", "zhise", "tishi"};
    // Sound numbers run 1..6, hence names[i - 1]; SoundFilePath reads the table back with the same
    // numbers.
    for (int i = 1; i <= 6; ++i)
        at(s.SoundFiles, i) =
            folder.file(QStringLiteral("../common/music/%1.wav").arg(QLatin1String(names[i - 1])));
    s.VoiceDir = VoiceFolderPath(folder, VoiceFolder::Dialect);
}

QString VoiceFolderPath(IProgramFolder& folder, VoiceFolder which)
{
    switch (which) {
    case VoiceFolder::Mandarin: return folder.file(QStringLiteral("../common/mj/"));
    case VoiceFolder::DialectSecondEdition: return folder.file(QStringLiteral("../common/blwqz/"));
    case VoiceFolder::Dialect: break;
    }
    return folder.file(QStringLiteral("../common/wqz/"));
}

const QString& SoundFilePath(const SoundState& s, int number)
{
    if (number < 1 || number > 6)
        throwSubscript(number, 1, 6);
    return at(s.SoundFiles, number);
}

void InitDirectSound(SoundState& s, ISound* dev)
{
    if (!dev || !dev->open())
        s.isSoundOn = false;
}

void PlayVoice(SoundState& s, ISound* dev, const QString& file, bool looping)
{
    if (!dev)
        return;
    // The id is cleared before the stop, so a failed stop or release leaves no stale buffer
    // behind; the failure turns sound off and the new file is not loaded.
    if (s.voiceBuffer != 0) {
        const int old = s.voiceBuffer;
        s.voiceBuffer = 0;
        const bool stopped = dev->stop(old);
        const bool released = dev->release(old);
        if (!stopped || !released) {
            s.isSoundOn = false;
            return;
        }
    }
    if (file.isEmpty())
        return;
    s.voiceBuffer = dev->createBuffer(file);
    if (s.voiceBuffer == 0) {
        // A missing or unplayable file: nothing plays, no message. A device that could not
        // be started (it starts with the first sound read) turns sound off.
        if (!dev->open())
            s.isSoundOn = false;
        return;
    }
    dev->play(s.voiceBuffer, looping);
}

void StopVoice(SoundState& s, ISound* dev)
{
    if (!dev || s.voiceBuffer == 0)
        return;
    if (!dev->stop(s.voiceBuffer))
        s.isSoundOn = false;
}

void SetVoiceVolume(SoundState& s, ISound* dev, long long volume)
{
    if (volume < 0 || volume > kFullVolume)
        return;
    // No voice loaded (its file was missing) is not a device failure.
    if (!dev || s.voiceBuffer == 0)
        return;
    // The caller's 0..3000 maps to the device's -3000..0: 3000 is sent as 0, and 2200 as -800, the
    // level every effect plays at.
    if (!dev->setVolume(s.voiceBuffer, static_cast<int>(volume) - kFullVolume))
        s.isSoundOn = false;
}

void PlayVoiceOnce(SoundState& s, ISound* dev, const QString& file)
{
    if (!s.isSoundOn)
        return;
    PlayVoice(s, dev, file, false);
    SetVoiceVolume(s, dev, kFullVolume);
}

void PlayEffect(SoundState& s, ISound* dev, const QString& file, int channel)
{
    if (!dev || channel < 0 || channel > 2)
        return;
    int& buffer = at(s.effectBuffers, channel);
    if (buffer != 0) {
        dev->stop(buffer);
        dev->release(buffer);
        buffer = 0;
    }
    if (file.isEmpty())
        return;
    buffer = dev->createBuffer(file);
    if (buffer == 0) {
        if (!dev->open())
            s.isSoundOn = false;
        return;
    }
    dev->play(buffer, false);
    dev->setVolume(buffer, kEffectVolume);
}

QString VoiceFile(const SoundState& s, const QString& voiceSet, const QString& voiceSub, int sex,
                  int voiceByte, const QString& code)
{
    // Each part must be ASCII letters or digits, so none can carry a separator or dot; set "a",
    // sub "b", sex 1, byte 0 and code "15" give VoiceDir + "vab1015.wav".
    if (!isAsciiAlnum(voiceSet) || !isAsciiAlnum(voiceSub) || !isAsciiAlnum(code) || code.isEmpty())
        return {};
    return s.VoiceDir + QLatin1Char('v') + voiceSet + voiceSub + QString::number(sex) +
           QString::number(voiceByte) + code + QStringLiteral(".wav");
}

QString TileSoundCode(unsigned char tile)
{
    // The high nibble picks the suit and the low nibble the rank: 0x23 gives "23" and 0x45 gives
    // "85"; any other suit, or a rank outside 1..9, gives "".
    const int suit = tile >> 4;
    const int rank = tile & 0x0F;
    int digit = 0;
    switch (suit) {
    case 1: digit = 1; break; // honours
    case 2: digit = 2; break; // bamboo
    case 4: digit = 8; break; // characters
    case 8: digit = 4; break; // dots
    default: return {};
    }
    if (rank < 1 || rank > 9)
        return {};
    return QString::number(digit) + QString::number(rank);
}

} // namespace cpq
