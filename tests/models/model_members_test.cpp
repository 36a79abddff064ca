// Model members the tree, the editors and the settings files use beside the
// settings image: the hardware-code gate of qdm01, the learned radio id of
// packet 71, the voice-call limit, and the mask of known environments.
#include <gtest/gtest.h>
#include "OwnerFrame.h"
#include <wx/frame.h>

#include <string>
#include <vector>

#include "models/Models.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

std::unique_ptr<QuibModel> FileModel(ModelId m, wxWindow* owner) {
    return std::unique_ptr<QuibModel>(static_cast<QuibModel*>(CreateModel(m, owner, nullptr, DeviceEntry{}).release()));
}

void Decode(QuibModel& model, const Bytes& packet) { model.DecodePacket(packet.data(), static_cast<int>(packet.size())); }

// Information packet 61 carrying a 24-character hardware code.
Bytes HardwareCodePacket(const std::string& code) {
    Bytes p{61};
    for (std::size_t i = 0; i < 24; ++i) p.push_back(i < code.size() ? static_cast<std::uint8_t>(code[i]) : 0);
    return p;
}

}  // namespace

TEST(ModelMembers, MatchesHardwareCodeOnlyInQdm01) {
    struct Case { const char* code; bool match; };
    //                       0123456789012
    const Case cases[] = {
        {"KXW03000000010000000000", true},  {"KXW04000000000000000000", true},
        {"KXW03000000000000000000", false}, {"KXW04000000010000000000", false},
        {"KXW05000000010000000000", false}, {"KXW0300000001", true},
    };
    OwnerFrame owner;
    for (ModelId m : models::kAllModels) {
        SCOPED_TRACE(ModelName(m));
        auto model = FileModel(m, owner);
        EXPECT_FALSE(model->MatchesHardwareCode());  // no code known yet
        for (const Case& c : cases) {
            Decode(*model, HardwareCodePacket(c.code));
            EXPECT_EQ(model->MatchesHardwareCode(), c.match && m == ModelId::qdm01) << c.code;
        }
        // A packet cut short stores nothing: the last code still holds.
        Decode(*model, HardwareCodePacket("KXW03000000010000000000"));
        const bool before = model->MatchesHardwareCode();
        Bytes cut = HardwareCodePacket("KXW04000000000000000000");
        cut.resize(10);
        Decode(*model, cut);
        EXPECT_EQ(model->MatchesHardwareCode(), before);
    }
}

TEST(ModelMembers, LearnedRadioIdInTheModelsByteOrder) {
    OwnerFrame owner;
    for (ModelId m : models::kAllModels) {
        auto model = FileModel(m, owner);
        Decode(*model, {71, 0x12, 0x34});
        EXPECT_EQ(model->GetResponseValue(), m == ModelId::qdm01 ? 0x3412 : 0x1234) << ModelName(m);
        Decode(*model, {71, 0xFF});  // too short: kept
        EXPECT_EQ(model->GetResponseValue(), m == ModelId::qdm01 ? 0x3412 : 0x1234) << ModelName(m);
    }
}

TEST(ModelMembers, VoiceCallLimitAndSosEvents) {
    OwnerFrame owner;
    for (ModelId m : models::kAllModels) {
        SCOPED_TRACE(ModelName(m));
        auto model = FileModel(m, owner);
        EXPECT_FALSE(model->HasCallNumberLimit());
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(model->CheckSosEventLimit()) << i;
            auto* event = model->Image().Entry<SosEventRecord>(24, i * 2);
            ASSERT_NE(event, nullptr);
            event->eventType = 2;
            event->phoneNumber[0] = '1';
        }
        // Four voice calls with numbers: the limit is reached, except in qdm01.
        EXPECT_EQ(model->CheckSosEventLimit(), m == ModelId::qdm01);
        model->Image().Entry<SosEventRecord>(24, 0)->phoneNumber[0] = 0;
        EXPECT_TRUE(model->CheckSosEventLimit());
    }
}

TEST(ModelMembers, KnownEnvironmentsFromDecodedEntries) {
    OwnerFrame owner;
    for (ModelId m : models::kAllModels) {
        SCOPED_TRACE(ModelName(m));
        auto model = FileModel(m, owner);
        EXPECT_EQ(model->receivedEnvironments, 0u);
        Decode(*model, {157, 1, 3, 4, 1});
        Decode(*model, {157, 40, 3, 4, 1});  // beyond any model's environments
        const bool second = InfoOf(m).secondFamily;
        EXPECT_EQ(model->receivedEnvironments, second ? 0x2u : 0u);
    }
}
