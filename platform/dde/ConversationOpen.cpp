// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "ConversationOpen.h"

#include <memory>
#include <utility>

namespace platform {

void openConversation(const ConversationOpenSteps &steps, std::string_view serviceApplication,
                      std::string_view service, std::string_view topic,
                      std::function<void(bool opened)> done)
{
    const bool canStart = !service.empty() || !serviceApplication.empty();
    const std::string command = serviceApplication.empty()
        ? std::string(service) + ' ' + std::string(topic)
        : std::string(serviceApplication);
    // The steps outlive this call when their answers come later.
    auto shared = std::make_shared<ConversationOpenSteps>(steps);
    shared->connect([shared, canStart, command, done = std::move(done)](bool connected) mutable {
        if (connected || !canStart) {
            done(connected);
            return;
        }
        // One start and one more ask, as soon as the launcher says the server may be there.
        shared->startMinimised(command, [shared, done = std::move(done)](unsigned result) mutable {
            if (result <= 31) {
                done(false);
                return;
            }
            shared->connect(std::move(done));
        });
    });
}

} // namespace platform
