#include "game/ui/forms/FatalErrorForm.h"

#include <algorithm>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "framework/ui/UIComponent.h"
#include "game/kernel/Framework.h"
#include "game/kernel/GameFailure.h"
#include "game/kernel/SystemBase.h"
#include "game/ui/UIConfig.h"
#include "game/ui/UISystem.h"
#include "game/ui/UIUtility.h"
#include "game/ui/UiDepth.h"

namespace game {
namespace {

// One character of UTF-8 text: its bytes and how many columns it takes.
struct Glyph {
    std::string_view bytes;
    std::size_t columns;
};

std::vector<Glyph> Glyphs(std::string_view text) {
    std::vector<Glyph> glyphs;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        if (lead >= 0xF0) {
            length = 4;
        } else if (lead >= 0xE0) {
            length = 3;
        } else if (lead >= 0xC0) {
            length = 2;
        }
        length = std::min(length, text.size() - i);
        // Three-byte characters are the wide ones of the messages (Chinese).
        glyphs.push_back(Glyph{text.substr(i, length), length == 3 ? 2u : 1u});
        i += length;
    }
    return glyphs;
}

// Breaks one line (no '\n' in it).
void WrapLine(const std::vector<Glyph>& line, std::size_t columns, std::string& out) {
    std::size_t start = 0;
    while (start < line.size()) {
        std::size_t width = 0;
        std::size_t end = start;
        while (end < line.size() && width + line[end].columns <= columns) {
            width += line[end].columns;
            ++end;
        }
        std::size_t next = end;
        if (end < line.size()) {
            // The last space in reach ends the line and is dropped; else the last '/'.
            std::size_t cut = end;
            while (cut > start && line[cut - 1].bytes != " " && line[cut].bytes != " ") {
                --cut;
            }
            if (cut > start) {
                end = line[cut - 1].bytes == " " ? cut - 1 : cut;
                next = cut;
                while (next < line.size() && line[next].bytes == " ") {
                    ++next;
                }
            } else {
                for (std::size_t slash = end; slash > start + 1; --slash) {
                    if (line[slash - 1].bytes == "/") {
                        end = slash;
                        next = slash;
                        break;
                    }
                }
            }
        }
        // A character wider than the line still goes on one.
        if (end == start) {
            end = start + 1;
            next = end;
        }
        if (!out.empty()) {
            out += '\n';
        }
        for (std::size_t i = start; i < end; ++i) {
            out += line[i].bytes;
        }
        start = next;
    }
}

}  // namespace

int FatalErrorForm::FormType() const {
    return UIFormType::FatalErrorForm();
}

void FatalErrorForm::Show() {
    framework::UIComponent* ui = Framework::UiComponent();
    if (ui == nullptr) {
        return;
    }
    // The UI is drawn over the last screen camera, and before a level has loaded there is
    // none; this one only clears the screen, in the start scene so that it stays.
    const auto& cameras = engine::Camera::AllEnabled();
    const bool anyScreenCamera = std::any_of(cameras.begin(), cameras.end(), [](const auto* c) {
        return c->IsActiveAndEnabled() && c->RenderType() == engine::CameraRenderType::Base &&
               c->TargetTexture() == nullptr;
    });
    if (!anyScreenCamera) {
        engine::GameObject* holder =
            engine::GameObject::Create(kCameraName, &engine::World::Instance().StartScene());
        auto* camera = holder->AddComponent<engine::Camera>();
        camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
        camera->SetBackgroundColor(engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
        camera->SetCullingMask(0);
    }
    UiDepth::AddUIGroups(*ui);
    UIConfig::RegisterAllForms();
    if (UISystem::Get() == nullptr) {
        SystemBase::New<UISystem>();
    }
    UIUtility::OpenForm(UIFormType::FatalErrorForm());
}

std::string FatalErrorForm::WrapLines(std::string_view text, std::size_t columns) {
    std::string out;
    bool first = true;
    while (true) {
        const std::size_t newline = text.find('\n');
        std::string wrapped;
        WrapLine(Glyphs(text.substr(0, newline)), columns, wrapped);
        if (!first) {
            out += '\n';
        }
        out += wrapped;
        first = false;
        if (newline == std::string_view::npos) {
            break;
        }
        text.remove_prefix(newline + 1);
    }
    return out;
}

void FatalErrorForm::OnOpen(void* userData) {
    GameUIFormLogic::OnOpen(userData);
    if (messageText_ != nullptr) {
        messageText_->SetText(WrapLines(GameFailure::Message(), kMessageColumns));
    }
}

}  // namespace game
