/*
 * Destroys the driver first, since it still has the copy open.
 */
#include "view/print_job.h"

#include "editing/print_driver.h"
#include "foundation/file_operations.h"

CPrintJob::~CPrintJob() {
    driver.reset();
    if (!copy.IsEmpty())
        DeletePathItem(copy);
}
