/*
 * Sets up libjpeg's standard error manager, with fatal errors leaving by longjmp and messages
 * discarded.
 */
#include "imaging/jpeg/libjpeg_errors.h"

namespace {

void ignoreMessage(j_common_ptr) {}

} // namespace

void JumpBack(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<LibjpegErrorJump*>(info->err)->jump, 1);
}

jpeg_error_mgr* InstallErrorJump(LibjpegErrorJump& error)
{
    jpeg_error_mgr* manager = jpeg_std_error(&error.manager);
    manager->error_exit = JumpBack;
    manager->output_message = ignoreMessage;
    return manager;
}
