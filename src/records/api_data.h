#pragma once

// Every shared record of the service library, by family.
#include "records/api_data_alarm.h"
#include "records/api_data_config.h"
#include "records/api_data_device.h"
#include "records/api_data_event.h"
#include "records/api_data_misc.h"
#include "records/api_data_record.h"
#include "records/api_data_tables.h"
#include "records/api_data_user.h"
