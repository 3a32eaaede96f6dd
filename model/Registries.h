// The registries that make the game-specific objects by game type. Each is made on first use, holds
// at most one object per game type and owns it; only Go (GAMETYPE_GO) gets objects.
#pragma once

#include <map>
#include <memory>

#include "model/BaseDiagram.h"
#include "model/BasePiece.h"
#include "model/GoRule.h"
#include "platform/base/WinTypes.h"

template <typename T>
class CGameTypeRegistry {
 public:
  virtual ~CGameTypeRegistry() = default;
  // The object of g_nGameType: the stored one, else a new one for Go. Any other type, or a failed
  // allocation, yields null and stores nothing, so a later call tries again.
  T* GetOrCreate();
  bool IsEmpty() const { return m_map.empty(); }

 protected:
  virtual std::unique_ptr<T> CreateFor(SHORT gameType) = 0;

 private:
  std::map<SHORT, std::unique_ptr<T>> m_map;
};

class DiagramRegistry : public CGameTypeRegistry<CBaseDiagram> {
 protected:
  std::unique_ptr<CBaseDiagram> CreateFor(SHORT gameType) override;
};

class PieceFactoryRegistry : public CGameTypeRegistry<CBasePieceFactory> {
 protected:
  std::unique_ptr<CBasePieceFactory> CreateFor(SHORT gameType) override;
};

class RuleFactoryRegistry : public CGameTypeRegistry<CBaseRuleFactory> {
 protected:
  std::unique_ptr<CBaseRuleFactory> CreateFor(SHORT gameType) override;
};

// The position of the current game type, shared by every caller. It counts captures into the player
// table (see CaptureSink.h).
CBaseDiagram* GetDiagram();
CBasePieceFactory* GetPieceFactory();
CBaseRuleFactory* GetRuleFactory();

// Delete the registry and everything in it and clear its pointer; nothing when it does not exist.
// The process-wide registries, NULL until their get-or-create functions make them.
extern DiagramRegistry* g_pDiagramRegistry;
extern PieceFactoryRegistry* g_pPieceFactoryRegistry;
extern RuleFactoryRegistry* g_pRuleFactoryRegistry;
void DestroyDiagramRegistry();
void DestroyPieceFactoryRegistry();
void DestroyRuleFactoryRegistry();
