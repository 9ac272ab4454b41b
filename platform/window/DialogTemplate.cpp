#include "platform/window/DialogTemplate.h"

#include <map>
#include <memory>

namespace {

// unique_ptr keeps each template at a fixed address while other ids come and go.
std::map<int, std::unique_ptr<DialogTemplate>>& Templates() {
    static std::map<int, std::unique_ptr<DialogTemplate>> templates;
    return templates;
}

} // namespace

BOOL RegisterDialogTemplate(int resourceId, const DialogTemplate& dialogTemplate) {
    if (resourceId <= 0)
        return FALSE;
    Templates()[resourceId] = std::make_unique<DialogTemplate>(dialogTemplate);
    return TRUE;
}

const DialogTemplate* FindDialogTemplate(int resourceId) {
    auto found = Templates().find(resourceId);
    return found == Templates().end() ? nullptr : found->second.get();
}
