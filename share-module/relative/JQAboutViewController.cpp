#include "share-module/relative/JQAboutViewController.h"
