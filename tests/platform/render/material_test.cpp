/*
 * Checks material properties by name and the way renderers share or copy materials. A material
 * starts with the properties of its shader, keeps values that are set and refuses non-finite ones.
 * Renderers given the same material see each other's changes until one asks for its own copy; from
 * then on its shared accessor returns that copy too. Assigning shared materials again ends this.
 */
#include "platform/render/material.h"

#include "platform/engine/object.h"
#include "platform/log/log.h"
#include "platform/render/mesh_renderer.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const glm::vec4 kRed{1, 0, 0, 1};
const glm::vec4 kBlue{0, 0, 1, 1};

TEST(MaterialTest, EachShaderStartsWithItsPropertiesAndKeepsWhatIsSet) {
    // The two names are properties that the shader must provide before anything is set.
    struct Case {
        Shader shader;
        const char* color;
        const char* number;
    };
    const Case cases[] = {{Shader::Standard, "_EmissionColor", "_Glossiness"},
                          {Shader::Flatkit, "_ColorDim", "_Bands"},
                          {Shader::Sky, "_SkyColor3", "_Exponent1"}};
    for (const Case& c : cases) {
        Material material(c.shader, "m");
        EXPECT_EQ(material.color(), glm::vec4(1.0f));
        EXPECT_TRUE(material.HasColor(c.color));
        EXPECT_TRUE(material.HasFloat(c.number));
        material.SetColor(c.color, kRed);
        material.SetFloat(c.number, 2.5f);
        // A name that was not looked up first can be set and read back as well.
        material.SetColor("_Custom", kBlue);
        EXPECT_EQ(material.GetColor(c.color), kRed);
        EXPECT_EQ(material.GetFloat(c.number), 2.5f);
        EXPECT_EQ(material.GetColor("_Custom"), kBlue);
    }
}

TEST(MaterialTest, MissingAndNonFinitePropertiesLogAndGiveSafeValues) {
    Material material(Shader::Unlit, "glass");
    Log::SetMuted(true);
    LogCapture log;
    // A missing colour reads as opaque black and a missing number as 0, and each read logs an
    // error. The two refused writes below bring the count to four.
    EXPECT_EQ(material.GetColor("_SkyColor2"), glm::vec4(0, 0, 0, 1));
    EXPECT_EQ(material.GetFloat("_Glossiness"), 0.0f);
    material.SetColor("_Color", {NAN, 0, 0, 1});
    material.SetFloat("_Speed", INFINITY);
    Log::SetMuted(false);
    EXPECT_TRUE(log.HasError("Material glass has no colour _SkyColor2"));
    EXPECT_EQ(log.ErrorCount(), 4);
    EXPECT_EQ(material.color(), glm::vec4(1.0f));
    // The refused write must not create the property either.
    EXPECT_FALSE(material.HasFloat("_Speed"));
}

TEST(MaterialTest, SwitchingShaderKeepsTheColourAndAddsTheNewDefaults) {
    Material material(Shader::Standard, "ground");
    material.SetColor(kRed);
    // The colour set under the old shader wins over the new shader's default, while properties the
    // material lacked are filled in.
    material.SetShader(Shader::Flatkit);
    EXPECT_EQ(material.shader(), Shader::Flatkit);
    EXPECT_EQ(material.color(), kRed);
    EXPECT_TRUE(material.HasFloat("_Bands"));
}

using MeshRendererTest = WorldFixture;

TEST_F(MeshRendererTest, SharedMaterialsRecolourEveryoneAndOwnCopiesOnlyOne) {
    auto mesh = Mesh::Box();
    auto gold = Material::Create(Shader::Standard, "Gold");
    Object* a = Object::Create("a");
    Object* b = Object::Create("b");
    auto* first = a->AddComponent<MeshRenderer>(mesh, gold);
    auto* second = b->AddComponent<MeshRenderer>(mesh, gold);

    // Both renderers hold the same material, so one change reaches both.
    gold->SetColor(kRed);
    EXPECT_EQ(first->sharedMaterial()->color(), kRed);
    EXPECT_EQ(second->sharedMaterial()->color(), kRed);

    // The first call makes the copy and later calls return the same one. A new copy per call would
    // leave earlier pointers acting on a material no longer drawn.
    Material* own = second->material();
    EXPECT_EQ(second->material(), own);
    EXPECT_EQ(own->name, "Gold (Instance)");
    own->SetColor(kBlue);
    gold->SetColor(glm::vec4(1.0f));
    EXPECT_EQ(first->sharedMaterial()->color(), glm::vec4(1.0f));
    EXPECT_EQ(second->sharedMaterial()->color(), kBlue);

    // Giving a new shared material ends the copy.
    second->SetSharedMaterial(gold);
    EXPECT_EQ(second->sharedMaterial(), gold);
    // Asking again makes a fresh copy, so `gold` itself stays shared.
    EXPECT_NE(second->material(), gold.get());

    auto top = Material::Create(Shader::Flatkit, "Top");
    // The null entry is dropped and the order kept, so "Top" moves from index 2 to 1.
    first->SetSharedMaterials({gold, nullptr, top});
    ASSERT_EQ(first->sharedMaterials().size(), 2u);
    const auto& copies = first->GetMaterials();
    EXPECT_NE(copies[0], gold);
    EXPECT_EQ(copies[1]->name, "Top (Instance)");
    // With no material there is nothing to copy, and the result is null.
    EXPECT_EQ(a->AddComponent<MeshRenderer>()->material(), nullptr);
}

}  // namespace
