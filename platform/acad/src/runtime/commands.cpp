/*
 * Keeps the registry of commands in groups and finds them by global or local name, compared with
 * equalNoCase. Registration stamps a command with the module current at that moment, so that
 * removeCommandsOwnedBy can later take out what a module registered. One CommandStack, made by the
 * first call of stack(), serves acedRegCmdsPtr, the listing and the removal. A group lives only as
 * long as it holds a command.
 */
#include <memory>
#include <string>
#include <vector>

#include "acad/edcommand.h"
#include "acad/hostsession.h"
#include "internal.h"
#include "text_util.h"

namespace vantor::host::detail {

namespace {

class Command final : public AcEdCommand {
 public:
  std::wstring group, global, local;
  Adesk::Int32 flags = 0;
  AcRxFunctionPtr func = nullptr;
  AcEdUIContext* ui = nullptr;
  int fcode = -1;
  HINSTANCE__* resources = nullptr;
  const void* owner = nullptr;

  const ACHAR* globalName() const override { return global.c_str(); }
  const ACHAR* localName() const override { return local.c_str(); }
  const ACHAR* groupName() const override { return group.c_str(); }
  Adesk::Int32 commandFlags() const override { return flags; }
  AcRxFunctionPtr functionAddr() const override { return func; }
  int functionCode() const override { return fcode; }
  HINSTANCE__* resourceHandle() const override { return resources; }
  AcEdUIContext* UIContext() const override { return ui; }
};

struct Group {
  std::wstring name;
  // Held by pointer, so an AcEdCommand* handed out stays valid while the vector grows, until the
  // command is removed.
  std::vector<std::unique_ptr<Command>> commands;
};

class CommandStack final : public AcEdCommandStack {
 public:
  Acad::ErrorStatus addCommand(const ACHAR* groupName, const ACHAR* globalName, const ACHAR* localName,
                               Adesk::Int32 flags, AcRxFunctionPtr func, AcEdUIContext* ui, int fcode,
                               HINSTANCE__* resources, AcEdCommand** cmdPtrRet) override {
    if (cmdPtrRet) *cmdPtrRet = nullptr;
    // Checked before a group is made, so a refused call leaves no empty group behind.
    if (!groupName || !*groupName || !globalName || !*globalName || !func) return Acad::eInvalidInput;
    const std::wstring local = localName && *localName ? localName : globalName;
    Group* group = findGroup(groupName);
    if (group) {
      // Names clash only within one group, global against global and local against local; the same
      // name in another group is accepted, and find decides which one answers.
      for (const auto& c : group->commands)
        if (equalNoCase(c->global, globalName) || equalNoCase(c->local, local)) return Acad::eDuplicateKey;
    } else {
      groups_.push_back(Group{groupName, {}});
      // Taken after the push_back, which may move the groups and invalidate earlier pointers.
      group = &groups_.back();
    }
    auto cmd = std::make_unique<Command>();
    cmd->group = group->name;
    cmd->global = globalName;
    cmd->local = local;
    cmd->flags = flags;
    cmd->func = func;
    cmd->ui = ui;
    cmd->fcode = fcode;
    cmd->resources = resources;
    cmd->owner = currentModule();
    if (cmdPtrRet) *cmdPtrRet = cmd.get();
    group->commands.push_back(std::move(cmd));
    return Acad::eOk;
  }

  Acad::ErrorStatus removeCmd(const ACHAR* groupName, const ACHAR* globalName) override {
    Group* group = groupName ? findGroup(groupName) : nullptr;
    if (!group || !globalName) return Acad::eKeyNotFound;
    auto& cmds = group->commands;
    for (auto it = cmds.begin(); it != cmds.end(); ++it) {
      if (equalNoCase((*it)->global, globalName)) {
        // Erasing invalidates the iterator, and dropGroup the cmds reference too, so the method
        // returns at once.
        cmds.erase(it);
        if (cmds.empty()) dropGroup(group);
        return Acad::eOk;
      }
    }
    return Acad::eKeyNotFound;
  }

  Acad::ErrorStatus removeGroup(const ACHAR* groupName) override {
    Group* group = groupName ? findGroup(groupName) : nullptr;
    if (!group) return Acad::eKeyNotFound;
    dropGroup(group);
    return Acad::eOk;
  }

  AcEdCommand* lookupGlobalCmd(const ACHAR* name) override {
    return name ? find([&](const Command& c) { return equalNoCase(c.global, name); }) : nullptr;
  }
  AcEdCommand* lookupLocalCmd(const ACHAR* name) override {
    return name ? find([&](const Command& c) { return equalNoCase(c.local, name); }) : nullptr;
  }
  // A leading underscore asks for the global name alone: "_LINE" searches for "LINE" among the
  // global names. Without it a local name in any group wins over a global one.
  AcEdCommand* lookupCmd(const ACHAR* name) override {
    if (!name || !*name) return nullptr;
    if (name[0] == L'_') return lookupGlobalCmd(name + 1);
    if (AcEdCommand* c = lookupLocalCmd(name)) return c;
    return lookupGlobalCmd(name);
  }

  void removeOwnedBy(const void* owner) {
    // Runs backwards, so erasing group g shifts only groups already visited.
    for (size_t g = groups_.size(); g-- > 0;) {
      auto& cmds = groups_[g].commands;
      std::erase_if(cmds, [&](const auto& c) { return c->owner == owner; });
      if (cmds.empty()) groups_.erase(groups_.begin() + static_cast<std::ptrdiff_t>(g));
    }
  }

  std::vector<vantor::host::CommandInfo> all() const {
    std::vector<vantor::host::CommandInfo> out;
    for (const auto& g : groups_)
      for (const auto& c : g.commands) out.push_back({c->group, c->global, c->local, moduleName(c->owner)});
    return out;
  }

 private:
  Group* findGroup(std::wstring_view name) {
    for (auto& g : groups_)
      if (equalNoCase(g.name, name)) return &g;
    return nullptr;
  }
  void dropGroup(Group* group) { groups_.erase(groups_.begin() + (group - groups_.data())); }
  template <class Pred>
  AcEdCommand* find(Pred pred) {
    // The newest group is searched first, so its command hides one of the same name in an older
    // group; inside a group the oldest command comes first.
    for (auto g = groups_.rbegin(); g != groups_.rend(); ++g)
      for (const auto& c : g->commands)
        if (pred(*c)) return c.get();
    return nullptr;
  }

  std::vector<Group> groups_;  // oldest first
};

CommandStack& stack() {
  static CommandStack s;
  // The registration gets s directly, since a call of stack() from inside this initializer would
  // enter it again. Being static, it runs once.
  static const bool hostCommands = (registerEditCommands(s), registerDrawCommands(s), true);
  (void)hostCommands;
  return s;
}

}  // namespace

void removeCommandsOwnedBy(const void* module) { stack().removeOwnedBy(module); }

}  // namespace vantor::host::detail

std::vector<vantor::host::CommandInfo> vantor::host::registeredCommands() { return detail::stack().all(); }

AcEdCommandStack* acedRegCmdsPtr() { return &vantor::host::detail::stack(); }
