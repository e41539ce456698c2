// Every entry's detail pop-up: the picture cut for it and the keys of its name and text. Items read
// their texture index t from the item table (picture t + 1, eight to a row of 128 from y 368, keys
// numbered with t, unnumbered when t is negative); characters their own column of 128 at y 864.
#include "game/album/AlbumNodePopup.h"

#include "engine/nodes/Label.h"
#include "engine/nodes/Scene.h"
#include "game/album/ItemInfo.h"
#include "tests/game/GameFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class AlbumPopupEntries : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        host.AnswerVoid("PlayEffectAsync");
        host.Strings({});
        scene = runScene();
    }
    AlbumNodePopup* make(int kind, int index) {
        AlbumNodePopup* popup =
            AlbumNodePopup::create(engine::Vec2(52, 516), engine::Vec2(160, 280), kind, index, nullptr);
        if (popup) scene->addChild(popup, 10);
        return popup;
    }
    bool Looked(const std::string& key) const {
        for (const HostCall& call : host.CallsTo("LocalizedString"))
            if (call.args[0].text == key) return true;
        return false;
    }
    engine::Scene* scene = nullptr;
};

TEST_F(AlbumPopupEntries, EachItemShowsItsPictureAndKeys) {
    // Item type and texture index, as the item table lists them.
    const int kTextureIndex[20] = {0, 1, 14, 17, 15, 10, 11, 12, 2, 3, 16, 4, 13, 5, 6, 7, 8, 9, 18, -1};
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE("item " + std::to_string(i));
        const int t = kTextureIndex[i];
        const int u = t + 1;
        host.Clear();
        AlbumNodePopup* popup = make(ItemInfo::kKindItem, i);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->GetPicture()->getTextureRect(),
                  engine::Rect(float(u % 8) * 128, float(u / 8) * 128 + 368, 128, 128));
        const std::string name = t < 0 ? "ItemName" : "ItemName" + std::to_string(t);
        const std::string text = t < 0 ? "ItemText" : "ItemText" + std::to_string(t);
        ASSERT_NE(popup->GetName(), nullptr);
        EXPECT_EQ(popup->GetName()->getString(), name) << "the host answers with the key";
        EXPECT_TRUE(Looked(text)) << text;
        popup->removeFromParent();
    }
}

TEST_F(AlbumPopupEntries, EachCharacterShowsItsPictureAndKeys) {
    for (int j = 0; j < 8; ++j) {
        SCOPED_TRACE("character " + std::to_string(j));
        host.Clear();
        AlbumNodePopup* popup = make(ItemInfo::kKindChar, j);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->GetPicture()->getTextureRect(), engine::Rect(float(j) * 128, 864, 128, 128));
        EXPECT_FLOAT_EQ(popup->GetPicture()->getScaleY(), 1.0f);
        ASSERT_NE(popup->GetName(), nullptr);
        EXPECT_EQ(popup->GetName()->getString(), "CharName" + std::to_string(j));
        EXPECT_TRUE(Looked("CharText" + std::to_string(j)));
        popup->removeFromParent();
    }
}

} // namespace
