/*
 * Checks that a remote A/B setting, held as a static string, picks the art style, and that the
 * choice reaches the material the table is drawn with. The setting is read when Initialize runs,
 * so each case sets it first.
 */
#include "core/material_manager.h"
#include "core/ab_testing_manager.h"
#include "platform/engine/object.h"
#include "platform/render/mesh_renderer.h"
#include "support/core_scene.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

class MaterialManagerTest : public CoreSceneFixture {
protected:
    void SetUp() override {
        CoreSceneFixture::SetUp();
        // Runs the first frame, so the scene's managers have started before a test uses them.
        Step();
    }
};

TEST_F(MaterialManagerTest, TheRemoteSettingChoosesTheArtStyle) {
    MaterialManager* materials = scene.materials;
    MeshRenderer* table = scene.table->GetComponent<MeshRenderer>();
    struct Case {
        std::optional<const char*> useFlatkit;
        MaterialStyle expected;
    };
    // The order goes from Flatkit to Standard and back, so the same manager has to restyle in both
    // directions. "yes" turns the style on as "1" does.
    const Case cases[] = {{"1", MaterialStyle::Flatkit},
                          {"0", MaterialStyle::Standard},
                          {"", MaterialStyle::Standard},
                          {std::nullopt, MaterialStyle::Standard},
                          {"yes", MaterialStyle::Flatkit}};
    for (const Case& c : cases) {
        ABTestingManager::use_flatkit = c.useFlatkit.value_or("");
        materials->Initialize();
        EXPECT_EQ(materials->ActiveStyle, c.expected) << c.useFlatkit.value_or("(unset)");
        const Shader expected =
            c.expected == MaterialStyle::Flatkit ? Shader::Flatkit : Shader::Standard;
        // Looks at the table's own material, since ActiveStyle alone would not show that the
        // shader changed.
        EXPECT_EQ(table->sharedMaterial()->shader(), expected);
    }
}

}  // namespace
