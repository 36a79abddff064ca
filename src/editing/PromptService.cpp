/*
 * Holds one unowned service pointer for the whole program; while it is null, Prompts() falls back
 * to g_dialogs.
 */
#include "editing/PromptService.h"

#include "editing/DialogPromptService.h"

namespace {
DialogPromptService g_dialogs;
PromptService* g_current = nullptr;
}  // namespace

PromptService& Prompts() { return g_current ? *g_current : g_dialogs; }

PromptService* SetPromptService(PromptService* service) {
    PromptService* previous = g_current;
    g_current = service;
    return previous;
}
