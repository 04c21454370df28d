/*
 * Makes the browser backend; the command line is not used.
 */
#include "platform/platform.h"
#include "platform/web/web_backend.h"

namespace platform {

std::unique_ptr<Backend> createPlatform(int&, char**) { return std::make_unique<web::WebBackend>(); }

}  // namespace platform
