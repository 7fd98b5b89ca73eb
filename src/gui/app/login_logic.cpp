/*
 * Decides the login dialog's name, flags and stored record from the lock state and the start-up
 * record, with CCommonUtil scrambling and unscrambling the password.
 */
#include "gui/app/login_logic.h"

#include "records/api_data_config.h"
#include "util/api_util.h"

int LoginLogic::SetLockMode(const std::string& sessionUser)
{
    m_lock = true;
    m_lockedUser = sessionUser;
    // The lock holds even for an empty name; MayTryLogin then refuses every try.
    return sessionUser.empty() ? kErrNoSessionUser : kOk;
}

std::string LoginLogic::LoginName(const std::string& typed) const
{
    return m_lock ? m_lockedUser : typed;
}

LoginLogic::Form LoginLogic::FormFromRecord(const CStartupParam& stored)
{
    Form form;
    form.user = stored.m_strLoginUser;
    if (stored.m_nRememberPassword == 1) {
        form.savePassword = true;
        // When unscrambling fails the form shows no password but still a checked box.
        if (CCommonUtil::Decrypt(stored.m_strLoginPassword, form.password) != 0) {
            form.password.clear();
        }
    }
    return form;
}

bool LoginLogic::TriesAutoLogin(const CStartupParam& stored)
{
    return stored.m_nAutoLogin == 1 && stored.m_nRememberPassword == 1;
}

int LoginLogic::RecordAfterLogin(const CStartupParam& stored, const std::string& user, const std::string& password,
                                 bool savePassword, CStartupParam* next) const
{
    *next = stored;
    next->m_strLoginUser = user;
    // In lock mode the box is hidden, so the stored flag stays: stored 1 with the box unchecked
    // keeps 1 and scrambles the typed password again.
    if (!m_lock) {
        next->m_nRememberPassword = savePassword ? 1 : 0;
    }
    // The old scrambled password never survives; with the flag 0 the record keeps none.
    next->m_strLoginPassword.clear();
    if (next->m_nRememberPassword != 1) {
        return kOk;
    }
    // A remembered password that would not unscramble to the typed one would fail every later login.
    if (CCommonUtil::EncryptForStorage(password, next->m_strLoginPassword) != 0) {
        next->m_nRememberPassword = 0;
        next->m_strLoginPassword.clear();
        return kErrPasswordNotKept;
    }
    return kOk;
}
