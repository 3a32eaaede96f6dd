// The game-type registries, the Go rule object and the move notation.
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "model/GlobalState.h"
#include "model/MoveNotation.h"
#include "model/PieceNames.h"
#include "model/Registries.h"

using namespace model_test;

namespace {
class Registries : public ModelTest {};
}  // namespace

// Asking for an unsupported type creates the registries themselves but stores no entry in them, so
// a null result is not remembered. Switching to Go in the same test then shows that the earlier
// failed lookups do not get in the way.
TEST_F(Registries, OnlyGoGetsObjectsAndNothingElseIsStored) {
  for (SHORT type : {SHORT(-1), SHORT(5)}) {
    SCOPED_TRACE(type);
    g_nGameType = type;
    EXPECT_EQ(GetDiagram(), nullptr);
    EXPECT_EQ(GetPieceFactory(), nullptr);
    EXPECT_EQ(GetRuleFactory(), nullptr);
    ASSERT_NE(g_pDiagramRegistry, nullptr);
    EXPECT_TRUE(g_pDiagramRegistry->IsEmpty());
    EXPECT_TRUE(g_pPieceFactoryRegistry->IsEmpty());
    EXPECT_TRUE(g_pRuleFactoryRegistry->IsEmpty());
  }
  g_nGameType = GAMETYPE_GO;
  CBaseDiagram* diagram = GetDiagram();
  // dynamic_cast gives null both for a null pointer and for a different class, so this one check
  // covers both. The second GetDiagram call must return the same object, since the position lives
  // in it between calls.
  ASSERT_NE(dynamic_cast<CGoDiagram*>(diagram), nullptr);
  EXPECT_EQ(GetDiagram(), diagram);
  EXPECT_NE(dynamic_cast<CGoPieceFactory*>(GetPieceFactory()), nullptr);
  EXPECT_NE(dynamic_cast<CGoRuleFactory*>(GetRuleFactory()), nullptr);
}

TEST_F(Registries, DestroyingMakesTheNextAccessStartAfresh) {
  CBaseDiagram* diagram = GetDiagram();
  TestBoard board(*diagram);
  Play(*diagram, board, 0, 3, 3);
  Play(*diagram, board, 1, 4, 4);
  // From here on the old diagram pointer must not be used. The fresh position is recognised by its
  // empty board and round 1, not by its address, which an allocator may hand out again.
  DestroyDiagramRegistry();
  EXPECT_EQ(g_pDiagramRegistry, nullptr);
  DestroyDiagramRegistry();  // a second time does nothing
  CBaseDiagram* fresh = GetDiagram();
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->GetBoardMap().empty());
  EXPECT_EQ(fresh->GetRound(), 1);

  DestroyPieceFactoryRegistry();
  DestroyRuleFactoryRegistry();
  EXPECT_EQ(g_pPieceFactoryRegistry, nullptr);
  EXPECT_EQ(g_pRuleFactoryRegistry, nullptr);
  EXPECT_NE(GetRuleFactory(), nullptr);
}

TEST_F(Registries, GoRuleAllowsEverythingAndSeesNoWinningMove) {
  // The caller owns the rule. The calls below pass null pointers and a default record, so these
  // answers cannot depend on a position; ko and suicide are answered by the diagram's
  // IsForbiddenMove.
  const std::unique_ptr<CBaseRule> rule = GetRuleFactory()->CreateRule(CBasePoint(3, 3), GetDiagram());
  ASSERT_NE(rule, nullptr);
  MoveRecord record;
  EXPECT_TRUE(rule->CheckMoveRecord(&record, nullptr, 0));
  EXPECT_TRUE(rule->IsMoveAllowed(0, CBasePoint(1, 1), CBasePoint(2, 2), nullptr, 1));
  EXPECT_FALSE(rule->IsWinningMoveRecord(&record, nullptr));
  EXPECT_FALSE(rule->IsWinningMove(1, CBasePoint(), CBasePoint(), nullptr));
}

// Columns are letters without a gap, so index 8 is I; rows are index + 1. A nonzero isRow such as
// 2 also means a row, and an index outside 0 to 18 gives an empty label.
TEST(MoveNotation, CoordinateLabels) {
  struct Case {
    int isRow, index;
    const char* label;
  } const cases[] = {{0, 0, "A"},   {0, 8, "I"}, {0, 18, "S"}, {1, 0, "1"},
                     {1, 18, "19"}, {0, 19, ""}, {1, -1, ""},  {2, 3, "4"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(CoordinateLabel(c.isRow, c.index), c.label);
  }
}

// Rows are numbered from the bottom while y grows downwards, so the printed row is 19 - y: y = 15
// gives 4 and y = 0 gives 19.
TEST(MoveNotation, MoveTexts) {
  struct Case {
    SHORT colour, pieceKind;
    PointCode from;
    const char* text;
  } const cases[] = {
      {0, 1, CBasePoint(3, 15).GetCode(), "黑子:D4"},
      {1, 1, CBasePoint(8, 0).GetCode(), "白子:I19"},
      {0, 0, CBasePoint(3, 15).GetCode(), ":D4"},  // a handicap stone has no name
      {0, 1, NO_POINT, "黑子:A"},                  // a pass: column A, no row
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    MoveRecord record;
    record.m_nKind = MOVEKIND_MOVE;
    record.m_nColor = c.colour;
    record.m_nPieceKind = c.pieceKind;
    record.m_nFrom = record.m_nTo = c.from;
    EXPECT_EQ(FormatMoveText(&record, nullptr), c.text);
    const MoveEntry entry = MoveEntry::FromRecord(record);
    EXPECT_EQ(FormatMoveEntryText(&entry, nullptr), c.text);
  }
  // The piece look, once made, supplies the names.
  SetPieceNameLookup([](const CBasePiece& piece) { return CString(piece.GetColor() == 0 ? "B" : "W"); });
  MoveRecord record;
  record.m_nFrom = CBasePoint(0, 18).GetCode();
  EXPECT_EQ(FormatMoveText(&record, nullptr), "B:A1");
  // The lookup is global and this test has no fixture to restore it; left in place, it would
  // change the names seen by later tests in the same process.
  SetPieceNameLookup(nullptr);
}
