#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "framework/core/FrameworkEntry.h"
#include "framework/event/EventComponent.h"
#include "game/boot/UiContentTypes.h"
#include "game/events/FormEvents.h"
#include "game/kernel/Framework.h"
#include "game/kernel/SystemBase.h"
#include "game/kernel/UniqueIdGenerator.h"
#include "game/ui/CustomUIFormHelper.h"
#include "game/ui/GameUIFormLogic.h"
#include "game/ui/UIConfig.h"
#include "game/ui/UISystem.h"
#include "game/ui/UIUtility.h"
#include "game/ui/UiDepth.h"
#include "tests/game/variant/ResourceTestSupport.h"

namespace game::testing {

// A form of the tests: remembers what its open step was given.
class TestForm : public GameUIFormLogic {
public:
    int FormType() const override { return formType; }

    int formType = -1;
    int opens = 0;
    void* lastOpenUserData = nullptr;

    static constexpr auto Fields() {
        return std::tuple_cat(GameUIFormLogic::Fields(),
                              std::make_tuple(engine::Field("formType", &TestForm::formType)));
    }

protected:
    void OnOpen(void* userData) override {
        GameUIFormLogic::OnOpen(userData);
        ++opens;
        lastOpenUserData = userData;
    }
};

// A form logic of the framework's own kind, not the game's.
class PlainFormLogic : public framework::UIFormLogic {};

// Test form types, registered once per run like the game's own: "FormA" and "FormB" in
// Common, "FormC" in Coin, "FormD" in Highest. Each asset name is a template written by the
// fixture.
struct TestFormType {
    static int Register(const char* name, int depth) {
        const int id = UniqueIdGenerator::GetUniqueId();
        UIConfig::RegisterForm(id, name, depth);
        return id;
    }
    static int A() {
        static const int id = Register("FormA", UiDepth::Common);
        return id;
    }
    static int B() {
        static const int id = Register("FormB", UiDepth::Common);
        return id;
    }
    static int C() {
        static const int id = Register("FormC", UiDepth::Coin);
        return id;
    }
    static int D() {
        static const int id = Register("FormD", UiDepth::Highest);
        return id;
    }
    // Its asset has a framework form logic but no GameUIFormLogic.
    static int Plain() {
        static const int id = Register("PlainForm", UiDepth::Common);
        return id;
    }
};

// The spine with the asset loader, the game's form manager (groups "1".."7"), the UI content
// types and a UISystem; the test forms' templates live in the temporary asset tree.
class UIFixture : public ResourceFixture {
protected:
    void SetUp() override {
        ResourceFixture::SetUp();
        RegisterUiContentTypes();
        engine::ComponentRegistry::Instance().Register<TestForm>("TestForm");
        engine::ComponentRegistry::Instance().Register<PlainFormLogic>("PlainFormLogic");
        UIConfig::RegisterAllForms();
        ui = framework::FrameworkEntry::Register(std::make_unique<CustomUIFormHelper>());
        UiDepth::AddUIGroups(*ui);
        Framework::RefreshServiceHandles();
        system = SystemBase::New<UISystem>();
        struct Entry {
            const char* name;
            int type;
        };
        for (const Entry& entry :
             {Entry{"FormA", TestFormType::A()}, Entry{"FormB", TestFormType::B()},
              Entry{"FormC", TestFormType::C()}, Entry{"FormD", TestFormType::D()}}) {
            tree.Write(
                std::string("UI/Form/") + entry.name + ".prefab",
                std::string(R"({"name": ")") + entry.name +
                    R"(", "components": [{"type": "Canvas"}, {"type": "TestForm", "formType": )" +
                    std::to_string(entry.type) + "}]}");
        }
        TestFormType::Plain();
        tree.Write("UI/Form/PlainForm.prefab",
                   R"({"name": "PlainForm", "components": [{"type": "PlainFormLogic"}]})");

        auto* hub = framework::FrameworkEntry::Get<framework::EventComponent>();
        using Handler = framework::EventComponent::Handler;
        hub->Subscribe(OnFormOpenedEventArgs::UniqueId(),
                       Handler::Create<&UIFixture::OnFormOpened>(this));
        hub->Subscribe(OnFormClosedEventArgs::UniqueId(),
                       Handler::Create<&UIFixture::OnFormClosed>(this));
    }
    void TearDown() override {
        UIUtility::UnloadGrayMaterial();
        ResourceFixture::TearDown();
    }

    // Opens through the system and runs the frame that delivers it.
    TestForm* OpenNow(int formType, void* userData = nullptr) {
        TestForm* opened = nullptr;
        system->OpenForm(
            formType, [&opened](GameUIFormLogic* form) { opened = dynamic_cast<TestForm*>(form); },
            userData);
        RunFrame();
        return opened;
    }

    void OnFormOpened(void*, framework::GameEventArgs& e) {
        auto& args = static_cast<OnFormOpenedEventArgs&>(e);
        events.push_back("opened " + std::to_string(args.OpenedFormType()));
    }
    void OnFormClosed(void*, framework::GameEventArgs& e) {
        auto& args = static_cast<OnFormClosedEventArgs&>(e);
        events.push_back("closed " + std::to_string(args.ClosedFormType()));
    }

    static std::string Opened(int type) { return "opened " + std::to_string(type); }
    static std::string Closed(int type) { return "closed " + std::to_string(type); }

    CustomUIFormHelper* ui = nullptr;
    UISystem* system = nullptr;
    std::vector<std::string> events;
};

}  // namespace game::testing
