#include "chat/ChatSend.h"
#include "chat/ChatText.h"

#include "connection/Encoder.h"
#include "platform/Gbk.h"

namespace cpq {
namespace {

constexpr int kChatTextMax = 100; // characters

// Writes the bytes from `at`; a byte that would fall beyond the block is dropped.
void pack(Packet& block, int at, const QByteArray& bytes)
{
    for (int i = 0; i < bytes.size() && at + i < PacketSize; ++i)
        block[static_cast<std::size_t>(at + i)] = static_cast<std::uint8_t>(bytes[i]);
}

} // namespace

bool SendChatRecord(TransportState& t, const MsgRecord& rec, QString& ChatSendText, const UserName& ownName)
{
    if (ChatSendText.isEmpty())
        return true; // how a sender is stopped: nothing to send
    if (ChatSendText.size() > kChatTextMax) {
        // Never split a surrogate pair at the cut.
        const int cut = ChatSendText.at(kChatTextMax - 1).isHighSurrogate() ? kChatTextMax - 1 : kChatTextMax;
        ChatSendText.truncate(cut);
    }
    const QByteArray text = gbk::encode(ChatSendText);
    ChatSendText.clear();
    const bool named = rec.Value[0] >= 1 && rec.Value[0] <= 3;
    return Bianma(t, rec, [&](Packet& block) {
        pack(block, packet::Payload, text);
        if (named)
            // The own name, cut to its field when the lobby's line was read: the server
            // knows it so from the login.
            pack(block, ChatNameAt, ownName.bytes().left(ChatNameMax));
    });
}

} // namespace cpq
