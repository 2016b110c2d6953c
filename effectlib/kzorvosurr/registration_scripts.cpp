/*
 * Holds the texts of the two registry scripts, in which names between percent signs stand for
 * values supplied when a script runs.
 */
#include "effectlib/kzorvosurr/registration_scripts.h"

const std::string_view AppIdRegistrationScript = R"(HKCR
{
	NoRemove AppID
	{
		'%APPID%' = s 'KzOrvoSurr'
	}
}
)";

// ForceRemove clears an existing class key before writing it, so old values do not survive;
// NoRemove keeps the shared CLSID parent on unregistering.
const std::string_view ClassRegistrationScript = R"(HKCR
{
	KzOrvoSurr.OrvoSurrLib.1 = s 'OrvoSurrLib Class'
	{
		CLSID = s '%CLSID%'
	}
	KzOrvoSurr.OrvoSurrLib = s 'OrvoSurrLib Class'
	{
		CLSID = s '%CLSID%'
		CurVer = s 'KzOrvoSurr.OrvoSurrLib.1'
	}
	NoRemove CLSID
	{
		ForceRemove '%CLSID%' = s 'OrvoSurrLib Class'
		{
			ProgID = s 'KzOrvoSurr.OrvoSurrLib.1'
			VersionIndependentProgID = s 'KzOrvoSurr.OrvoSurrLib'
			ForceRemove Programmable
			InprocServer32 = s '%MODULE%'
			{
				val ThreadingModel = s 'Free'
			}
			val AppID = s '%APPID%'
			TypeLib = s '%LIBID%'
		}
	}
}
)";
