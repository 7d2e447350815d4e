#pragma once
// The badge-notification log, created empty by the main object.

// TODO(stub): the badge notifications and their entries.
class NotificationLog {};
