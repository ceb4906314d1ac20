// The plug-in's table through the loader and the typed calls, against the fake library;
// the host's small text and number rules.
#include "plugin/PluginLoader.h"
#include "plugin/PropObject.h"
#include "plugin/PropText.h"

#include "FakePropDll.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace cpq {
namespace {

TEST(PropObject, LoadsChecksTheVersionAndCopiesEveryText)
{
    DlopenPluginLoader loader;
    const QString path = QStringLiteral(CPQ_FAKE_PROP_LIBRARY);
    ASSERT_TRUE(loader.fileExists(path));
    EXPECT_FALSE(loader.fileExists(QStringLiteral("PropDll.so"))) << "a relative path is never loaded";
    EXPECT_FALSE(loader.open(QStringLiteral("PropDll.so"), CPQ_PROP_API_VERSION));
    EXPECT_FALSE(loader.open(path, CPQ_PROP_API_VERSION + 1));
    const CpqPropApi* api = loader.open(path, CPQ_PROP_API_VERSION);
    ASSERT_TRUE(api);
    auto script = reinterpret_cast<fakeprop::ScriptFn>(
        dlsym(dlopen(CPQ_FAKE_PROP_LIBRARY, RTLD_NOW | RTLD_NOLOAD), fakeprop::ScriptFnName))();
    ASSERT_TRUE(script);

    // A user code longer than the buffer, unterminated: cut at the buffer.
    script->userCode = std::string(5000, 'c');
    auto obj = PropObject::create(*api);
    ASSERT_TRUE(obj);
    UserName name = UserName::fromText(QStringLiteral("雀友"));
    QString code;
    EXPECT_TRUE(obj->Initdll(name, code, 0, 1, 7));
    EXPECT_EQ(name.bytes(), QByteArray("\xC8\xB8\xD3\xD1"));
    EXPECT_EQ(code.size(), PropObject::TextCapacity);
    EXPECT_EQ(script->calls.back(), "Initdll 雀友|DLL|zuvevovad|0|1|7");
    // The name goes by reference: a plug-in that writes another name there is heard, and a
    // name that fills the buffer unterminated is cut at it.
    script->renameUser = "新名";
    EXPECT_TRUE(obj->Initdll(name, code, 0, 1, 7));
    EXPECT_EQ(name, UserName::fromText(QStringLiteral("新名")));
    script->renameUser = std::string(300, 'n');
    EXPECT_TRUE(obj->Initdll(name, code, 0, 1, 7));
    EXPECT_EQ(name.bytes(), QByteArray(CPQ_PROP_USER_NAME_CAPACITY, 'n'));
    script->renameUser.clear();

    // A 271-byte block is reported as such; a kind-2 item leaves the text alone.
    script->queue.push_back({2, "keep", false, std::vector<std::uint8_t>(271, 1), {}, {}});
    PropSendItem item;
    item.text = "old";
    obj->GetSendBuff(item);
    EXPECT_EQ(item.kind, 2);
    EXPECT_EQ(item.blockLength, 271);
    EXPECT_EQ(item.text, "old");

    // The block handed over is the caller's still after the plug-in scribbled on it.
    std::array<std::uint8_t, 272> block{};
    block[3] = 44;
    obj->Rec_MSG(block);
    EXPECT_EQ(block[3], 44);
    ASSERT_FALSE(script->received.empty());
    EXPECT_EQ(script->received.back()[3], 44);

    obj.reset();
    EXPECT_EQ(script->releases, 1);
}

TEST(PropText, ColumnsNumbersAndBoxChoices)
{
    EXPECT_EQ(CountTextColumns("ab"), 2);
    EXPECT_EQ(CountTextColumns(QStringLiteral("宝箱")), 4);
    EXPECT_EQ(CountTextColumns(""), 0);

    const std::pair<const char*, std::optional<std::int16_t>> numbers[] = {
        {"2.5", 2}, {"3.5", 4}, {"112", 112}, {"x", 0}, {" 7abc", 7}, {"-1.5", -2}, {"70000", std::nullopt},
    };
    for (const auto& [text, want] : numbers)
        EXPECT_EQ(propItemNumber(QString::fromUtf8(text)), want) << text;

    EXPECT_EQ(propBoxChoice(0.875), 4);
    EXPECT_EQ(propBoxChoice(0.625), 2);
    EXPECT_EQ(propBoxChoice(0.125), 0);
    EXPECT_EQ(propBoxChoice(0.999), 4);
}

} // namespace
} // namespace cpq
