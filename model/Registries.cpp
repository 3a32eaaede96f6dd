/*
 * Makes the diagram, piece factory and rule factory on first request. Each Get function first
 * creates its registry, which then looks up or creates the object for the current g_nGameType. A
 * null result means that the game type is not Go or that an allocation failed.
 */
#include "model/Registries.h"

#include <new>

#include "model/GlobalState.h"
#include "model/GoDiagram.h"

DiagramRegistry* g_pDiagramRegistry = nullptr;
PieceFactoryRegistry* g_pPieceFactoryRegistry = nullptr;
RuleFactoryRegistry* g_pRuleFactoryRegistry = nullptr;

template <typename T>
T* CGameTypeRegistry<T>::GetOrCreate() {
  // Read anew on each call, so a changed game type selects another entry.
  const SHORT gameType = g_nGameType;
  if (auto it = m_map.find(gameType); it != m_map.end()) return it->second.get();
  if (gameType != GAMETYPE_GO) return nullptr;
  std::unique_ptr<T> made = CreateFor(gameType);
  // Nothing is stored after a failure, so a later call tries again.
  if (!made) return nullptr;
  // The map takes ownership; callers get a plain pointer that they must not delete.
  return m_map.emplace(gameType, std::move(made)).first->second.get();
}

std::unique_ptr<CBaseDiagram> DiagramRegistry::CreateFor(SHORT) {
  std::unique_ptr<CBaseDiagram> diagram(new (std::nothrow) CGoDiagram);
  // Marked live before GetOrCreate stores it, so no caller of GetDiagram receives it unmarked.
  if (diagram) diagram->SetLivePosition(true);
  return diagram;
}

std::unique_ptr<CBasePieceFactory> PieceFactoryRegistry::CreateFor(SHORT) {
  return std::unique_ptr<CBasePieceFactory>(new (std::nothrow) CGoPieceFactory);
}

std::unique_ptr<CBaseRuleFactory> RuleFactoryRegistry::CreateFor(SHORT) {
  return std::unique_ptr<CBaseRuleFactory>(new (std::nothrow) CGoRuleFactory);
}

std::unique_ptr<CBaseRule> CGoRuleFactory::CreateRule(CBasePoint, CBaseDiagram*) {
  return std::unique_ptr<CBaseRule>(new (std::nothrow) CGoRule);
}

namespace {
template <typename Registry>
Registry* GetOrCreateRegistry(Registry*& pointer) {
  if (!pointer) pointer = new (std::nothrow) Registry;
  return pointer;
}

// Setting the pointer to null lets the next Get call build a new registry and makes a second
// destroy harmless. Object pointers obtained earlier must no longer be used.
template <typename Registry>
void DestroyRegistry(Registry*& pointer) {
  delete pointer;
  pointer = nullptr;
}
}  // namespace

CBaseDiagram* GetDiagram() {
  DiagramRegistry* registry = GetOrCreateRegistry(g_pDiagramRegistry);
  return registry ? registry->GetOrCreate() : nullptr;
}

CBasePieceFactory* GetPieceFactory() {
  PieceFactoryRegistry* registry = GetOrCreateRegistry(g_pPieceFactoryRegistry);
  return registry ? registry->GetOrCreate() : nullptr;
}

CBaseRuleFactory* GetRuleFactory() {
  RuleFactoryRegistry* registry = GetOrCreateRegistry(g_pRuleFactoryRegistry);
  return registry ? registry->GetOrCreate() : nullptr;
}

void DestroyDiagramRegistry() { DestroyRegistry(g_pDiagramRegistry); }
void DestroyPieceFactoryRegistry() { DestroyRegistry(g_pPieceFactoryRegistry); }
void DestroyRuleFactoryRegistry() { DestroyRegistry(g_pRuleFactoryRegistry); }
