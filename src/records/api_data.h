#pragma once

// Every shared record of the service library, by family.
#include "api/api_data_alarm.h"
#include "api/api_data_config.h"
#include "api/api_data_device.h"
#include "api/api_data_event.h"
#include "api/api_data_misc.h"
#include "api/api_data_record.h"
#include "api/api_data_tables.h"
#include "api/api_data_user.h"
