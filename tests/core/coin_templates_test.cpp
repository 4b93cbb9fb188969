// The coin tiers are told apart by more than colour: edge and pips differ from tier to tier, on
// the table's coins as on their icons.
#include "core/coin_templates.h"
#include "core/game_data.h"
#include "platform/engine/object.h"
#include "platform/pool/pool.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

class CoinTemplatesTest : public WorldFixture {};

TEST_F(CoinTemplatesTest, EveryTierOfTheLadderHasItsOwnEdgeAndPips) {
    const std::vector<const CoinData*> ladder = GameData::SortedCoins();
    ASSERT_GE(ladder.size(), 16u);
    CoinTemplates::Register(ladder);
    std::set<std::pair<int, int>> marks;
    std::set<std::pair<size_t, int>> meshes;
    for (size_t tier = 0; tier < 16; ++tier) {
        const CoinMarks m = CoinTemplates::MarksOf(static_cast<int>(tier));
        EXPECT_GE(m.pips, 1);
        marks.insert({m.sides, m.pips});
        Object* coin = Pool::Spawn(ladder[tier]->prefab);
        ASSERT_NE(coin, nullptr);
        const Mesh& mesh = *coin->GetComponent<MeshRenderer>()->mesh;
        meshes.insert({mesh.vertices.size(), mesh.TriangleCount()});
    }
    EXPECT_EQ(marks.size(), 16u) << "no two tiers look alike without colour";
    EXPECT_EQ(meshes.size(), 16u) << "the table's coins carry the marks";
}

}  // namespace
