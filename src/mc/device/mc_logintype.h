#pragma once

// How a device is logged in: at its address, or through one of the cloud's two traversal logins.
enum tagWuxLoginType {
    WUX_LOGIN_DIRECT = 0,
    WUX_LOGIN_NAT1 = 1,
    WUX_LOGIN_NAT2 = 2,
};
